#include "frontend/dialogs/progress_box.h"

#include <cstring>
#include <string_view>

#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/dialogs/dialog_strings.h"
#include "frontend/dialogs/dialog_theme.h"
#include "frontend/dialogs/modal_dialog.h"
#include "frontend/page_display.h"
#include "gui/application.h"
#include "gui/compositor.h"
#include "gui/layer.h"
#include "platform/owned.h"
#include "platform/services.h"

constinit ProgressBoxPage ProgressBox;

namespace {

using Id = StylePropertyId;

constexpr uint32_t kRootRow = 0x45, kShadeRow = 0x46, kPanelRow = 0x47, kTitleRow = 0x48, kTextRow = 0x49,
                   kPercentRow = 0x4A, kBarRow = 0x4B;
constexpr uint32_t kRootItem = 0x1000, kShadeItem = 0x1001, kPanelItem = 0x1002, kTitleItem = 0x1003,
                   kTextItem = 0x1004, kPercentItem = 0x1005, kBarItem = 0x1006;
constexpr uint32_t kRootKind = 0x10120, kBarKind = 0x10121;
constexpr EFI_STRING_ID kTitleString = 0x76, kTextString = 0x77;
constexpr uint32_t kText = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kBarValue = 113;
constexpr UINT64 kShownPercentLimit = 99;
constexpr UINT64 kWholePercent = 100;
constexpr UINT8 kDotSteps = 4;
// The pointer stands still while the box is up.
constexpr UINT32 kFrozenPointerSpeed = 0;

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kShadeRow, kShadeItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kPanelRow, kPanelItem},
    {nullptr, kTitleString, kText, WidgetType::kTextLabel, kRootRow, kTitleRow, kTitleItem},
    {nullptr, kTextString, kText, WidgetType::kTextLabel, kRootRow, kTextRow, kTextItem},
    {nullptr, 0, kText, WidgetType::kTextLabel, kRootRow, kPercentRow, kPercentItem},
    {nullptr, 0, kBarValue, WidgetType::kProgressBar, kRootRow, kBarRow, kBarItem},
};
constexpr RowKind kKinds[] = {
    {kRootRow, kRootKind},
    {kBarRow, kBarKind},
};

// The band of the confirmation box, with the bar across its middle.
constexpr StyleTableRow kStyles[] = {
    NORV_DIALOG_BOX(kRootItem, 0, 0, 1024, 768),
    EndOfRun(kRootItem),
    NORV_DIALOG_SHADE(kShadeItem),
    NORV_DIALOG_BOX(kPanelItem, 0, 264, 1024, 240),
    StyleRow(kPanelItem, Id::kBackgroundColor, DialogTheme::kPanel),
    EndOfRun(kPanelItem),
    NORV_DIALOG_TEXT(kTitleItem, 224, 288, 576, 24, DialogTheme::kTitleSize, DialogTheme::kText),
    NORV_DIALOG_TEXT(kTextItem, 224, 328, 576, 40, DialogTheme::kTextSize, DialogTheme::kText),
    NORV_DIALOG_BOX(kBarItem, 224, 392, 576, 24),
    EndOfRun(kBarItem),
    NORV_DIALOG_TEXT(kPercentItem, 224, 432, 576, 24, DialogTheme::kTextSize, DialogTheme::kDimText),
    kEndOfStyleTable,
};

ItemNode* Row(uint32_t row) {
  for (UINTN i = 0; ProgressBox.nodes != nullptr && i < std::size(kRows); ++i) {
    if (kRows[i].row == row) return &ProgressBox.nodes[i];
  }
  return nullptr;
}

void SetLabel(uint32_t row, EFI_STRING_ID id) {
  ItemNode* node = Row(row);
  if (node == nullptr || !HasDescriptor(*node) || node->descriptor->Static() == nullptr) return;
  node->descriptor->Static()->string_id = id;
  RaiseRefresh(*node, RefreshLevel::kValue);
}

void SetTexts(const CHAR16* title, const CHAR16* text) {
  static_cast<void>(SetStringAllLanguages(EngineHiiHandle, kTitleString, title != nullptr ? title : u""));
  static_cast<void>(SetStringAllLanguages(EngineHiiHandle, kTextString, text != nullptr ? text : u""));
  SetLabel(kTitleRow, kTitleString);
  SetLabel(kTextRow, kTextString);
  if (ItemNode* bar = Row(kBarRow)) RaiseRefresh(*bar, RefreshLevel::kFullUpdate);
}

// The bar's total is 100: the widget reads the value's first 32 bits as
// the part done.
void ShowPercent() {
  ItemNode* bar = Row(kBarRow);
  if (bar == nullptr || bar->widget == nullptr) return;
  auto value = AllocateZeroed<uint8_t>(sizeof(UINT32));
  if (!value) return;
  std::memcpy(value.Get(), &ProgressBox.percent, sizeof(UINT32));
  bar->widget->SetValue(std::move(value), kWholePercent);
}

void SetPointerSpeed(UINT32 speed) {
  CPointerDevice* device = GetApplication().pointer_device;
  if (device == nullptr || device->protocol == nullptr || device->protocol->SetSpeed == nullptr) return;
  IgnoreStatus(device->protocol->SetSpeed(device->protocol, speed));
}

void SetCursorVisible(bool visible) {
  if (CLayer* cursor = GetCompositor().cursor_layer) cursor->SetVisible(visible);
}

void ShowBox(const ModalDialog&) {
  ShowDialogPage(ProgressBox.root, nullptr);
  ShowPercent();
}

EFI_STATUS PaintBox() {
  ModalDialog dialog{.show = ShowBox};
  PaintModalDialogOnce(dialog);
  return EFI_SUCCESS;
}

// One string, rewritten by each update.
void SetLine(const CHAR16* line) {
  KeepDialogString(DialogStrings.progress_line, line);
  SetLabel(kPercentRow, DialogStrings.progress_line);
}

void ClearLine() { SetLine(u""); }

void UpdateLine(UINT64 percent) {
  CHAR16 line[18];
  FormatProgressLine(percent, ProgressBox.dots, line);
  if (percent >= kWholePercent) ProgressBox.dots = static_cast<UINT8>((ProgressBox.dots + 1) % kDotSteps);
  SetLine(line);
}

}  // namespace

void BuildProgressBox() {
  if (ProgressBox.nodes != nullptr) return;
  ProgressBox.nodes = BuildTableTree(kRows, kKinds, kStyles);
  ProgressBox.root = TableTreeRoot(ProgressBox.nodes, kRows);
  if (ItemNode* bar = Row(kBarRow)) bar->binding_kind = kBindingProgress;
}

void ReleaseProgressBox() {
  if (ProgressBox.root != nullptr) {
    DetachItemWidgets(ProgressBox.root);
    ReleaseItemTree(ProgressBox.root);
  }
  FreePoolBlock(ProgressBox.nodes);
  ProgressBox = {};
}

void FormatProgressLine(UINT64 percent, UINT8 dots, CHAR16 (&out)[18]) {
  constexpr std::u16string_view kPrefix = u"Progress: ";
  UINTN at = 0;
  for (const CHAR16 c : kPrefix) out[at++] = c;
  const UINT64 shown = percent < kShownPercentLimit ? percent : kShownPercentLimit;
  if (shown >= 10) out[at++] = static_cast<CHAR16>(u'0' + shown / 10);
  out[at++] = static_cast<CHAR16>(u'0' + shown % 10);
  out[at++] = u'%';
  if (percent >= kWholePercent) {
    for (UINT8 i = 0; i < dots && i + 1 < kDotSteps; ++i) out[at++] = u'.';
  }
  out[at] = 0;
}

EFI_STATUS ShowProgressBox(UINT32 operation, const CHAR16* title, const CHAR16* text, const CHAR16*, UINT64 percent,
                           void** handle) {
  if (ProgressBox.root == nullptr) return EFI_NOT_READY;
  switch (static_cast<ProgressOperation>(operation)) {
    case ProgressOperation::kOpen:
      SetTexts(title, text);
      ClearLine();
      ProgressBox.percent = static_cast<UINT32>(percent);
      SetCursorVisible(false);
      SetPointerSpeed(kFrozenPointerSpeed);
      return PaintBox();
    case ProgressOperation::kUpdate:
      SetTexts(title, text);
      if (handle == nullptr) return EFI_UNSUPPORTED;
      ProgressBox.percent = static_cast<UINT32>(percent);
      UpdateLine(percent);
      return PaintBox();
    case ProgressOperation::kClose:
      SetPointerSpeed(kPointerSessionSpeed);
      SetCursorVisible(true);
      ShowInnermostDialogOrReturnPage();
      return EFI_SUCCESS;
    default:
      return EFI_SUCCESS;
  }
}

EFI_STATUS DisplayGraphicalProgress(UINT32 operation, const CHAR16* title, const CHAR16* text, const CHAR16* legend,
                                    UINT64 percent, void** handle) {
  if (SystemTable().ConOut == nullptr) return EFI_NOT_READY;
  const uint8_t one_pass = ModalOnePassFlag;
  ModalOnePassFlag = 1;
  const EFI_STATUS status = ShowProgressBox(operation, title, text, legend, percent, handle);
  ModalOnePassFlag = one_pass;
  return status;
}

#include "frontend/dialogs/edit_box_dialog.h"

#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "frontend/dialogs/dialog_strings.h"
#include "frontend/dialogs/dialog_theme.h"
#include "frontend/dialogs/modal_dialog.h"
#include "frontend/page_display.h"
#include "platform/owned.h"
#include "textui/control_actions.h"

constinit EditBoxDialogPage EditBoxDialog;

namespace {

using Id = StylePropertyId;

constexpr uint32_t kRootRow = 0x9000, kShadeRow = 0x9001, kPanelRow = 0x9002, kKeysRow = 0x9003, kTitleRow = 0x9004,
                   kPromptRow = 0x9005, kEditRow = 0x9006, kOkRow = 0x9007, kCancelRow = 0x9008;
constexpr uint32_t kRootItem = 0xA000, kShadeItem = 0xA001, kPanelItem = 0xA002, kKeysItem = 0xA003,
                   kTitleItem = 0xA004, kPromptItem = 0xA005, kEditItem = 0xA006, kOkItem = 0xA007,
                   kCancelItem = 0xA008;
constexpr uint32_t kRootKind = 0x10100;
constexpr uint32_t kOwnStringKind = 0x10013;
constexpr uint32_t kButtonKind = 0x10015;
constexpr EFI_STRING_ID kTitleString = 0x1F7, kPromptString = 0x1F8, kKeysString = 0x301;
constexpr EFI_STRING_ID kOkString = 0x38, kCancelString = 0x39;
constexpr uint32_t kText = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kEditValue = 105;
constexpr uint32_t kTextBinding = static_cast<uint32_t>(BindingKind::kTextLength);

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kAnimatedPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kShadeRow, kShadeItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kPanelRow, kPanelItem},
    {nullptr, kTitleString, kText, WidgetType::kTextLabel, kRootRow, kTitleRow, kTitleItem},
    {nullptr, kPromptString, kText, WidgetType::kTextLabel, kRootRow, kPromptRow, kPromptItem},
    {OnEditBoxCancel, 0, kEditValue, WidgetType::kEditBox, kRootRow, kEditRow, kEditItem},
    {nullptr, kKeysString, kText, WidgetType::kTextLabel, kRootRow, kKeysRow, kKeysItem},
    {OnEditBoxOk, kOkString, kText, WidgetType::kItemButton, kRootRow, kOkRow, kOkItem},
    {OnEditBoxCancel, kCancelString, kText, WidgetType::kItemButton, kRootRow, kCancelRow, kCancelItem},
};
constexpr RowKind kKinds[] = {
    {kRootRow, kRootKind},     {kTitleRow, kOwnStringKind}, {kPromptRow, kOwnStringKind}, {kKeysRow, kOwnStringKind},
    {kEditRow, kEditTextKind}, {kOkRow, kButtonKind},       {kCancelRow, kButtonKind},
};

// The band of the confirmation box, the entry across it.
constexpr StyleTableRow kStyles[] = {
    NORV_DIALOG_BOX(kRootItem, 0, 0, 1024, 768),
    EndOfRun(kRootItem),
    NORV_DIALOG_SHADE(kShadeItem),
    NORV_DIALOG_BOX(kPanelItem, 0, 248, 1024, 272),
    StyleRow(kPanelItem, Id::kBackgroundColor, DialogTheme::kPanel),
    EndOfRun(kPanelItem),
    NORV_DIALOG_TEXT(kTitleItem, 224, 272, 576, 24, DialogTheme::kTitleSize, DialogTheme::kText),
    NORV_DIALOG_TEXT(kPromptItem, 224, 312, 576, 20, DialogTheme::kTextSize, DialogTheme::kText),
    NORV_DIALOG_BOX(kEditItem, 224, 344, 576, 32),
    StyleRow(kEditItem, Id::kFontSize, DialogTheme::kTextSize),
    StyleRow(kEditItem, Id::kTextColor, DialogTheme::kText),
    StyleRow(kEditItem, Id::kBackgroundColor, 0xFF1E1F20),
    StyleRow(kEditItem, Id::kFocusedBackgroundColor, 0xFF1E1F20),
    StyleRow(kEditItem, Id::kNormalBorderColor, DialogTheme::kDimText),
    StyleRow(kEditItem, Id::kFocusedBorderColor, DialogTheme::kAccent),
    EndOfRun(kEditItem),
    NORV_DIALOG_TEXT(kKeysItem, 224, 392, 576, 20, DialogTheme::kTextSize, DialogTheme::kDimText),
    NORV_DIALOG_BUTTON(kOkItem, 530, 464),
    NORV_DIALOG_BUTTON(kCancelItem, 670, 464),
    kEndOfStyleTable,
};

ItemNode* Row(uint32_t row) {
  for (UINTN i = 0; EditBoxDialog.nodes != nullptr && i < std::size(kRows); ++i) {
    if (kRows[i].row == row) return &EditBoxDialog.nodes[i];
  }
  return nullptr;
}

void DropPage() {
  if (EditBoxDialog.root != nullptr) {
    DetachItemWidgets(EditBoxDialog.root);
    ReleaseItemTree(EditBoxDialog.root);
  }
  FreePoolBlock(EditBoxDialog.nodes);
  EditBoxDialog.nodes = nullptr;
  EditBoxDialog.root = nullptr;
}

// A caller's string is copied into one of the driver's own, which the label
// then shows; the box's own strings stay as they are.
void SetLabel(uint32_t row, EFI_HII_HANDLE handle, EFI_STRING_ID id, EFI_STRING_ID& own) {
  ItemNode* node = Row(row);
  if (handle == nullptr || node == nullptr || !HasDescriptor(*node)) return;
  PoolPtr<CHAR16> text(GetHiiString(handle, id, nullptr));
  KeepDialogString(own, text.Get());
  node->descriptor->Static()->string_id = own;
}

bool BuildPage(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID prompt) {
  DropPage();
  EditBoxDialog.nodes = BuildTableTree(kRows, kKinds, kStyles);
  EditBoxDialog.root = TableTreeRoot(EditBoxDialog.nodes, kRows);
  if (EditBoxDialog.root == nullptr) return false;
  EditBoxDialog.root->interactive = 1;
  if (ItemNode* edit = Row(kEditRow)) edit->binding_kind = kTextBinding;
  SetLabel(kTitleRow, handle, title, DialogStrings.edit_title);
  SetLabel(kPromptRow, handle, prompt, DialogStrings.edit_prompt);
  return true;
}

void ShowDialog(const ModalDialog&) {
  ItemNode* edit = Row(kEditRow);
  ShowDialogPage(EditBoxDialog.root, edit != nullptr ? edit->descriptor : nullptr);
}

}  // namespace

EFI_STATUS ShowEditBox(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID prompt, CHAR16* buffer, UINTN length) {
  if (buffer == nullptr || length == 0) return EFI_INVALID_PARAMETER;
  if (!BuildPage(handle, title, prompt)) return EFI_OUT_OF_RESOURCES;
  EditBoxDialog.buffer = buffer;
  EditBoxDialog.length = length;
  ModalDialog dialog{.show = ShowDialog};
  RunModalDialog(dialog);
  EditBoxDialog.buffer = nullptr;
  EditBoxDialog.length = 0;
  return EFI_SUCCESS;
}

void ReleaseEditBoxDialog() {
  DropPage();
  EditBoxDialog = {};
}

bool IsEditBoxText(const ItemDescriptor& descriptor) {
  return descriptor.origin == ItemOrigin::kStatic && descriptor.kind == kEditTextKind;
}

void CommitEditBoxText(std::span<const uint8_t> text) {
  if (EditBoxDialog.buffer == nullptr) return;
  const UINTN characters = std::min<UINTN>(text.size() / sizeof(CHAR16), EditBoxDialog.length);
  UINTN used = 0;
  while (used < characters) {
    CHAR16 c = 0;
    std::memcpy(&c, text.data() + used * sizeof(CHAR16), sizeof(c));
    if (c == 0) break;
    EditBoxDialog.buffer[used++] = c;
  }
  EditBoxDialog.buffer[used] = 0;
}

ItemValue EditBoxTextValue() {
  if (EditBoxDialog.buffer == nullptr) return {};
  const UINTN characters = std::min<UINTN>(StringLength(EditBoxDialog.buffer), EditBoxDialog.length);
  const UINTN size = (characters + 1) * sizeof(CHAR16);
  ItemValue value{AllocateZeroed<uint8_t>(size), size};
  if (value.bytes) std::memcpy(value.bytes.Get(), EditBoxDialog.buffer, characters * sizeof(CHAR16));
  return value;
}

QuestionBindingRecord* BuildEditBoxBinding() {
  auto record = AllocateZeroed<TextLengthBinding>();
  if (!record) return nullptr;
  record->kind = BindingKind::kTextLength;
  record->maximum_length = static_cast<uint16_t>(std::min<UINTN>(EditBoxDialog.length, UINT16_MAX));
  return record.Release();
}

// "Ok" commits the box's text as Enter in the box does; the box's handler
// then ends the dialog.
void OnEditBoxOk(ItemDescriptor*) {
  ItemNode* edit = Row(kEditRow);
  if (edit != nullptr && edit->widget != nullptr) {
    static_cast<void>(edit->widget->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  }
  OnEditBoxCancel(nullptr);
}

void OnEditBoxCancel(ItemDescriptor*) {
  if (IsModalDialogRunning()) {
    EndModalDialog();
    return;
  }
  ShowPage(Pages.return_page, Pages.return_focus);
}

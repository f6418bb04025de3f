// The password dialog's page: its table and look, its binding to a
// question, the keys of its boxes and its buttons.
#include "frontend/dialogs/password_dialog.h"

#include <cstring>

#include "boot/drive_security.h"
#include "engine/ifr_access.h"
#include "engine/ifr_records.h"
#include "engine/memory.h"
#include "frontend/confirm_box.h"
#include "frontend/dialogs/dialog_theme.h"
#include "frontend/dialogs/modal_dialog.h"
#include "frontend/page_display.h"
#include "frontend/row_refresh.h"
#include "gui/application.h"
#include "gui/layer.h"
#include "gui/widgets/edit_box.h"
#include "platform/owned.h"

constinit PasswordDialogState PasswordDialog;

namespace {

using Id = StylePropertyId;

constexpr uint32_t kRootRow = 0x18, kShadeRow = 0x19, kPanelRow = 0x1A, kTitleRow = 0x1B, kListRow = 0x1C;
constexpr uint32_t kCurrentRow = 0x1D, kCurrentLabelRow = 0x1E, kCurrentBoxRow = 0x1F;
constexpr uint32_t kNewRow = 0x20, kNewLabelRow = 0x21, kNewBoxRow = 0x22;
constexpr uint32_t kConfirmRow = 0x23, kConfirmLabelRow = 0x24, kConfirmBoxRow = 0x25;
constexpr uint32_t kOkRow = 0x26, kCancelRow = 0x27;
constexpr uint32_t kRootItem = 0x2000, kShadeItem = 0x2001, kPanelItem = 0x2002, kTitleItem = 0x2003,
                   kListItem = 0x2004, kCurrentItem = 0x2005, kCurrentLabelItem = 0x2006, kCurrentBoxItem = 0x2007,
                   kNewItem = 0x2008, kNewLabelItem = 0x2009, kNewBoxItem = 0x2010, kConfirmItem = 0x2011,
                   kConfirmLabelItem = 0x2012, kConfirmBoxItem = 0x2013, kOkItem = 0x2014, kCancelItem = 0x2015;
constexpr uint32_t kRootKind = 0x10140;
constexpr uint32_t kBoxKind = ItemKind::kKeptDescriptor;  // the tree's release leaves it to us
constexpr uint32_t kText = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kMaskedValue = 114;
constexpr uint32_t kTextBinding = static_cast<uint32_t>(BindingKind::kTextLength);
constexpr EFI_STRING_ID kTitleString = 0x13, kCurrentString = 0x43, kNewString = 0x44, kConfirmString = 0x45;
constexpr EFI_STRING_ID kOkString = 0x38, kCancelString = 0x39;
constexpr UINT32 kBackspaceCode = 12;
// Rows of the list, one above the other, in the design's pixels.
constexpr int32_t kRowPitch = 72;

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kAnimatedPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kShadeRow, kShadeItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kPanelRow, kPanelItem},
    {nullptr, kTitleString, kText, WidgetType::kTextLabel, kRootRow, kTitleRow, kTitleItem},
    {nullptr, 0, 0, WidgetType::kPageContainer, kRootRow, kListRow, kListItem},
    {nullptr, 0, 0, WidgetType::kPageContainer, kListRow, kCurrentRow, kCurrentItem},
    {nullptr, kCurrentString, kText, WidgetType::kTextLabel, kCurrentRow, kCurrentLabelRow, kCurrentLabelItem},
    {nullptr, 0, kMaskedValue, WidgetType::kEditBox, kCurrentRow, kCurrentBoxRow, kCurrentBoxItem},
    {nullptr, 0, 0, WidgetType::kPageContainer, kListRow, kNewRow, kNewItem},
    {nullptr, kNewString, kText, WidgetType::kTextLabel, kNewRow, kNewLabelRow, kNewLabelItem},
    {nullptr, 0, kMaskedValue, WidgetType::kEditBox, kNewRow, kNewBoxRow, kNewBoxItem},
    {nullptr, 0, 0, WidgetType::kPageContainer, kListRow, kConfirmRow, kConfirmItem},
    {nullptr, kConfirmString, kText, WidgetType::kTextLabel, kConfirmRow, kConfirmLabelRow, kConfirmLabelItem},
    {nullptr, 0, kMaskedValue, WidgetType::kEditBox, kConfirmRow, kConfirmBoxRow, kConfirmBoxItem},
    {OnPasswordOk, kOkString, kText, WidgetType::kItemButton, kRootRow, kOkRow, kOkItem},
    {OnPasswordCancel, kCancelString, kText, WidgetType::kItemButton, kRootRow, kCancelRow, kCancelItem},
};
constexpr RowKind kKinds[] = {
    {kRootRow, kRootKind},      {kCurrentBoxRow, kBoxKind},     {kNewBoxRow, kBoxKind},
    {kConfirmBoxRow, kBoxKind}, {kOkRow, ItemKind::kTextLabel}, {kCancelRow, ItemKind::kTextLabel},
};
constexpr uint32_t kBoxRows[kPasswordBoxes] = {kCurrentBoxRow, kNewBoxRow, kConfirmBoxRow};
constexpr uint32_t kListRows[kPasswordBoxes] = {kCurrentRow, kNewRow, kConfirmRow};

#define NORV_PASSWORD_ROW(row, label, box, y)                                                             \
  NORV_DIALOG_BOX(row, 0, y, 432, 64), EndOfRun(row),                                                     \
      NORV_DIALOG_TEXT(label, 0, 0, 432, 20, DialogTheme::kTextSize, DialogTheme::kText),                 \
      NORV_DIALOG_BOX(box, 0, 26, 432, 32), StyleRow(box, Id::kFontSize, DialogTheme::kTextSize),         \
      StyleRow(box, Id::kTextColor, DialogTheme::kText), StyleRow(box, Id::kBackgroundColor, 0xFF1E1F20), \
      StyleRow(box, Id::kNormalBorderColor, DialogTheme::kDimText),                                       \
      StyleRow(box, Id::kFocusedBorderColor, DialogTheme::kAccent), EndOfRun(box)

// A panel in the middle: the title, the three rows and the buttons.
constexpr StyleTableRow kStyles[] = {
    NORV_DIALOG_BOX(kRootItem, 0, 0, 1024, 768),
    EndOfRun(kRootItem),
    NORV_DIALOG_SHADE(kShadeItem),
    NORV_DIALOG_BOX(kPanelItem, 272, 184, 480, 400),
    StyleRow(kPanelItem, Id::kBackgroundColor, DialogTheme::kPanel),
    EndOfRun(kPanelItem),
    NORV_DIALOG_TEXT(kTitleItem, 296, 200, 432, 24, DialogTheme::kTitleSize, DialogTheme::kText),
    NORV_DIALOG_BOX(kListItem, 296, 248, 432, 3 * kRowPitch),
    EndOfRun(kListItem),
    NORV_PASSWORD_ROW(kCurrentItem, kCurrentLabelItem, kCurrentBoxItem, 0),
    NORV_PASSWORD_ROW(kNewItem, kNewLabelItem, kNewBoxItem, kRowPitch),
    NORV_PASSWORD_ROW(kConfirmItem, kConfirmLabelItem, kConfirmBoxItem, 2 * kRowPitch),
    NORV_DIALOG_BUTTON(kOkItem, 458, 528),
    NORV_DIALOG_BUTTON(kCancelItem, 598, 528),
    kEndOfStyleTable,
};
#undef NORV_PASSWORD_ROW

ItemNode* Row(uint32_t row) {
  for (UINTN i = 0; PasswordDialog.nodes != nullptr && i < std::size(kRows); ++i) {
    if (kRows[i].row == row) return &PasswordDialog.nodes[i];
  }
  return nullptr;
}

const ControlRecord* QuestionControl() {
  return PasswordDialog.question != nullptr ? PasswordDialog.question->Control() : nullptr;
}

// A box's descriptor is the page's own (static) until the dialog is bound,
// then a copy of the question's that borrows its control.
void FreeBoxDescriptor(ItemNode& box) {
  ItemDescriptor* descriptor = box.descriptor;
  box.descriptor = nullptr;
  if (descriptor == nullptr || descriptor == NoDescriptor()) return;
  if (descriptor->origin == ItemOrigin::kStatic) FreePoolBlock(descriptor->data);
  FreeItemDescriptor(descriptor);
}

ItemDescriptor* CopyQuestion(const ItemDescriptor& question) {
  auto copy = AllocateZeroed<ItemDescriptor>();
  if (!copy) return nullptr;
  *copy = question;
  copy->kind = ItemKind::kRowValue;
  copy->options = nullptr;
  copy->cached_value = nullptr;
  copy->cached_length = 0;
  return copy.Release();
}

int BoxIndexOf(const ItemDescriptor* descriptor) {
  for (UINTN i = 0; i < kPasswordBoxes; ++i) {
    const ItemNode* box = Row(kBoxRows[i]);
    if (box != nullptr && descriptor != nullptr && box->descriptor == descriptor) return static_cast<int>(i);
  }
  return -1;
}

bool NeedsCurrentPassword(const ItemDescriptor& question) {
  const ControlRecord* control = question.Control();
  if (control == nullptr) return false;
  if (control->VariableIndex == kDriveSecurityVariableIndex) {
    return !EFI_ERROR(CheckHddPasswordControl(GetQuestionVarOffset(OpcodeOf(*control)), u"", false));
  }
  return IsPasswordSet(question);
}

void SetWidgetState(uint32_t row, WidgetState state) {
  ItemNode* node = Row(row);
  if (node == nullptr || node->widget == nullptr) return;
  node->widget->SetState(state);
  node->widget->UpdateFocusRegistration();
}

// Without a current password its row goes, and the other two move up.
void ArrangeRows() {
  const bool current = PasswordDialog.current_required != 0;
  SetWidgetState(kCurrentRow, current ? WidgetState::kNormal : WidgetState::kHidden);
  SetWidgetState(kCurrentLabelRow, current ? WidgetState::kNormal : WidgetState::kHidden);
  SetWidgetState(kCurrentBoxRow, current ? WidgetState::kNormal : WidgetState::kHidden);
  for (UINTN i = 1; i < kPasswordBoxes; ++i) {
    ItemNode* row = Row(kListRows[i]);
    if (CLayer* layer = row != nullptr ? LayerOf(*row) : nullptr) {
      layer->SetY(ScaleVertical(static_cast<int32_t>(current ? i : i - 1) * kRowPitch));
    }
  }
}

void FocusBox(uint32_t row) {
  ItemNode* box = Row(row);
  if (CLayer* layer = box != nullptr ? LayerOf(*box) : nullptr) BroadcastSetFocus(GetApplication(), layer);
}

// The masked box shows one mark per typed character.
void ShowTyped(UINTN index) {
  ItemNode* box = Row(kBoxRows[index]);
  if (box == nullptr || box->widget == nullptr) return;
  const CHAR16* typed = PasswordDialog.typed[index];
  const UINTN length = typed != nullptr ? StringLength(typed) : 0;
  const UINTN size = (length + 1) * sizeof(CHAR16);
  auto value = AllocateZeroed<uint8_t>(size);
  if (!value) return;
  if (length != 0) std::memcpy(value.Get(), typed, length * sizeof(CHAR16));
  box->widget->SetValue(std::move(value), size);
}

void ShowTypedTexts() {
  for (UINTN i = 0; i < kPasswordBoxes; ++i) ShowTyped(i);
}

void DropPage() {
  if (PasswordDialog.root != nullptr) {
    DetachItemWidgets(PasswordDialog.root);
    for (const uint32_t row : kBoxRows) {
      if (ItemNode* box = Row(row)) FreeBoxDescriptor(*box);
    }
    ReleaseItemTree(PasswordDialog.root);
  }
  FreePoolBlock(PasswordDialog.nodes);
  PasswordDialog.nodes = nullptr;
  PasswordDialog.root = nullptr;
}

void ShowResultBox(const ConfirmBoxText& text, ConfirmAction action) {
  ClearPasswordEntries();
  ShowConfirmBox(text, action);
  ForwardPageKeys(ConfirmBox.root);
}

}  // namespace

void BuildPasswordDialog() {
  DropPage();
  PasswordDialog.nodes = BuildTableTree(kRows, kKinds, kStyles);
  PasswordDialog.root = TableTreeRoot(PasswordDialog.nodes, kRows);
  if (PasswordDialog.root == nullptr) return;
  PasswordDialog.root->interactive = 1;
  for (const uint32_t row : kBoxRows) {
    if (ItemNode* box = Row(row)) {
      box->interactive = 1;
      box->binding_kind = kTextBinding;
    }
  }
}

void BindPasswordDialog(ItemNode* node, ItemDescriptor* question) {
  if (node == nullptr || question == nullptr || question == NoDescriptor()) return;
  RaiseRefresh(*node, RefreshLevel::kFullUpdate);
  const bool box = node->row_id == kCurrentBoxRow || node->row_id == kNewBoxRow || node->row_id == kConfirmBoxRow;
  if (box) {
    if (ItemDescriptor* copy = CopyQuestion(*question)) {
      FreeBoxDescriptor(*node);
      node->descriptor = copy;
    }
  }
  if (node->row_id == kCurrentBoxRow && NeedsCurrentPassword(*question)) PasswordDialog.current_required = 1;
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) BindPasswordDialog(child, question);
}

void OpenPasswordDialog(ItemDescriptor* question) {
  if (question == nullptr || question == NoDescriptor() || question->Control() == nullptr) return;
  ClearPasswordEntries();
  BuildPasswordDialog();
  if (PasswordDialog.root == nullptr) return;
  PasswordDialog.question = question;
  PasswordDialog.current_required = 0;
  for (ItemNode* node = PasswordDialog.root->first_child; node != nullptr; node = node->next) {
    if (node->row_id == kListRow) BindPasswordDialog(node, question);
  }
  AttachItemWidgets(PasswordDialog.root);
  ApplyItemPass(PasswordDialog.root, ItemPass::kBind);
  ShowDialogPage(PasswordDialog.root, PasswordDialog.root->descriptor);
  ArrangeRows();
  // The page gave the focus to its first box before the rows were
  // arranged; without a current password that box is hidden, and what is
  // typed belongs in the new one.
  if (PasswordDialog.current_required == 0) FocusBox(kNewBoxRow);
}

void ReleasePasswordDialog() {
  ClearPasswordEntries();
  DropPage();
  PasswordDialog = {};
}

bool IsPasswordBox(const ItemDescriptor* descriptor) { return BoxIndexOf(descriptor) >= 0; }

bool IsPasswordQuestion(const ItemDescriptor& descriptor) {
  return descriptor.origin == ItemOrigin::kEngine && descriptor.Control() != nullptr &&
         TypeOf(*descriptor.Control()) == ControlType::Password;
}

void OnPasswordQuestion(ItemDescriptor* descriptor) {
  if (IsPasswordBox(descriptor)) {
    OnPasswordBoxEnter(descriptor);
    return;
  }
  OpenPasswordDialog(descriptor);
}

void EnterPasswordKey(ItemDescriptor* descriptor, CHAR16 character, UINT32 code) {
  const int index = BoxIndexOf(descriptor);
  const ControlRecord* control = QuestionControl();
  if (index < 0 || control == nullptr || TypeOf(*control) != ControlType::Password) return;
  const UINT8* opcode = OpcodeOf(*control);
  const UINTN maximum = GetQuestionMaximum(opcode);
  CHAR16*& typed = PasswordDialog.typed[index];
  if (typed == nullptr) {
    typed = AllocateZeroed<CHAR16>(GetQuestionWidth(opcode) / sizeof(CHAR16) + 1).Release();
    if (typed == nullptr) return;
  }
  const UINTN length = StringLength(typed);
  if (code == kBackspaceCode) {
    if (length != 0) typed[length - 1] = 0;
  } else if (character >= u' ' && character <= u'~' && length < maximum &&
             (length + 1) * sizeof(CHAR16) <= GetQuestionWidth(opcode)) {
    typed[length] = character;
  }
  ShowTyped(static_cast<UINTN>(index));
  // The box now shows the dialog's text; taking the key as well would add
  // a mark of its own.
  PasswordKeyChar = kDroppedPasswordChar;
}

void OnPasswordBoxEnter(ItemDescriptor* descriptor) {
  const int index = BoxIndexOf(descriptor);
  if (index < 0) return;
  if (static_cast<UINTN>(index) + 1 == kPasswordBoxes) {
    OnPasswordOk(nullptr);
    return;
  }
  FocusBox(kBoxRows[index + 1]);
}

void OnPasswordOk(ItemDescriptor*) {
  switch (CheckPasswordEntries()) {
    case PasswordCheck::kStored:
      ClearPasswordEntries();
      if (Pages.return_page != nullptr && Pages.return_page->first_child != nullptr) {
        RefreshQuestionRows(Pages.return_page->first_child, true);
      }
      ShowPage(Pages.return_page, Pages.return_focus);
      return;
    case PasswordCheck::kClearRequested:
      ShowResultBox({0x48, 0x46}, ConfirmAction::kClearPassword);  // "WARNING", "Clear Old Password. Continue?"
      return;
    case PasswordCheck::kInvalid:
      ShowResultBox({0x47, 0x14}, ConfirmAction::kRetryPassword);  // "ERROR", "Invalid Password"
      return;
    case PasswordCheck::kWrongCurrent:
      ShowResultBox({0x47, 0xAF}, ConfirmAction::kRetryPassword);  // "Invalid Current Password. Retry?"
      return;
    case PasswordCheck::kNone:
      ClearPasswordEntries();
      ShowTypedTexts();
      return;
  }
}

void OnPasswordCancel(ItemDescriptor* descriptor) {
  if (descriptor == NoDescriptor()) return;
  ClearPasswordEntries();
  ShowPage(Pages.return_page, Pages.return_focus);
}

void RetryPassword() { OpenPasswordDialog(PasswordDialog.question); }

// The option popup's page: its table and look, its building and release,
// the binding of its list, and its two buttons.
#include "frontend/dialogs/dialog_theme.h"
#include "frontend/dialogs/modal_dialog.h"
#include "frontend/dialogs/option_popup.h"
#include "frontend/engine_items.h"
#include "frontend/page_display.h"
#include "platform/owned.h"

constinit PopupListState PopupList;
constinit OptionPopupPage OptionPopup;

namespace {

using Id = StylePropertyId;

constexpr uint32_t kRootRow = 0x11, kShadeRow = 0x12, kFrameRow = 0x18, kTitleRow = 0x14, kLegendRow = 0x1B,
                   kLineRow = 0x1A, kListHolderRow = 0x19, kButtonHolderRow = 0x1C, kOkRow = 0x16, kCancelRow = 0x17;
constexpr uint32_t kRootItem = 0x4001, kShadeItem = 0x4002, kFrameItem = 0x18, kTitleItem = 0x4004,
                   kLegendItem = 0x400A, kLineItem = 0x4009, kListHolderItem = 0x4008, kListItem = 0x4000,
                   kButtonHolderItem = 0x400B, kOkItem = 0x4005, kCancelItem = 0x4006;
constexpr uint32_t kRootKind = 0x10160;
constexpr uint32_t kListKind = 0x1001E;
constexpr uint32_t kBoundListKind = ItemKind::kRowValue;
constexpr uint32_t kListBinding = static_cast<uint32_t>(BindingKind::kOptionList);
constexpr uint32_t kText = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kListValue = 106;
constexpr EFI_STRING_ID kDefaultTitle = 0x78;  // "Select a File System"
constexpr EFI_STRING_ID kOkString = 0x38, kCancelString = 0x39;

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kAnimatedPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kShadeRow, kShadeItem},
    {nullptr, 0, 0, WidgetType::kPageContainer, kRootRow, kFrameRow, kFrameItem},
    {nullptr, kDefaultTitle, kText, WidgetType::kTextLabel, kFrameRow, kTitleRow, kTitleItem},
    {nullptr, 0, kText, WidgetType::kTextLabel, kFrameRow, kLegendRow, kLegendItem},
    {nullptr, 0, 0, WidgetType::kLineShape, kFrameRow, kLineRow, kLineItem},
    {nullptr, 0, 0, WidgetType::kPageContainer, kFrameRow, kListHolderRow, kListHolderItem},
    {nullptr, 0, kListValue, WidgetType::kListBox, kListHolderRow, kPopupListRow, kListItem},
    {nullptr, 0, 0, WidgetType::kPageContainer, kFrameRow, kButtonHolderRow, kButtonHolderItem},
    {OnOptionPopupOk, kOkString, kText, WidgetType::kItemButton, kButtonHolderRow, kOkRow, kOkItem},
    {OnOptionPopupCancel, kCancelString, kText, WidgetType::kItemButton, kButtonHolderRow, kCancelRow, kCancelItem},
};
constexpr RowKind kKinds[] = {
    {kRootRow, kRootKind},
    {kPopupListRow, kListKind},
    {kOkRow, ItemKind::kTextLabel},
    {kCancelRow, ItemKind::kTextLabel},
};

// A panel in the middle of the screen: the title, a rule, the list, the
// caller's legend and the buttons at the bottom right.
constexpr StyleTableRow kStyles[] = {
    NORV_DIALOG_BOX(kRootItem, 0, 0, 1024, 768),
    EndOfRun(kRootItem),
    NORV_DIALOG_SHADE(kShadeItem),
    NORV_DIALOG_BOX(kFrameItem, 272, 152, 480, 464),
    StyleRow(kFrameItem, Id::kBackgroundColor, DialogTheme::kPanel),
    EndOfRun(kFrameItem),
    NORV_DIALOG_TEXT(kTitleItem, 24, 16, 432, 24, DialogTheme::kTitleSize, DialogTheme::kText),
    NORV_DIALOG_BOX(kLineItem, 24, 48, 432, 2),
    StyleRow(kLineItem, Id::kTextColor, DialogTheme::kAccent),
    EndOfRun(kLineItem),
    NORV_DIALOG_BOX(kListHolderItem, 24, 64, 432, 296),
    EndOfRun(kListHolderItem),
    NORV_DIALOG_BOX(kListItem, 0, 0, 432, 296),
    StyleRow(kListItem, Id::kFontSize, DialogTheme::kTextSize),
    StyleRow(kListItem, Id::kTextColor, DialogTheme::kText),
    StyleRow(kListItem, Id::kSelectedTextColor, DialogTheme::kText),
    StyleRow(kListItem, Id::kFocusedBackgroundColor, DialogTheme::kFocusFill),
    EndOfRun(kListItem),
    NORV_DIALOG_TEXT(kLegendItem, 24, 368, 432, 20, DialogTheme::kTextSize, DialogTheme::kDimText),
    NORV_DIALOG_BOX(kButtonHolderItem, 24, 408, 432, 40),
    EndOfRun(kButtonHolderItem),
    NORV_DIALOG_BUTTON(kOkItem, 162, 0),
    NORV_DIALOG_BUTTON(kCancelItem, 302, 0),
    kEndOfStyleTable,
};

ItemNode* ListNode() {
  for (UINTN i = 0; OptionPopup.nodes != nullptr && i < std::size(kRows); ++i) {
    if (kRows[i].row == kPopupListRow) return &OptionPopup.nodes[i];
  }
  return nullptr;
}

// A descriptor for the list that stands for the control: the control is
// borrowed, nothing that the original owns is shared.
ItemDescriptor* CopyDescriptor(const ItemDescriptor& descriptor, uint32_t kind) {
  auto copy = AllocateZeroed<ItemDescriptor>();
  if (!copy) return nullptr;
  *copy = descriptor;
  copy->kind = kind;
  copy->options = nullptr;
  copy->cached_value = nullptr;
  copy->cached_length = 0;
  return copy.Release();
}

// The tree's release leaves the list's descriptor alone (it may be a bound
// copy); it is the page's own either way.
void FreeDescriptor(ItemDescriptor* descriptor) {
  if (descriptor == nullptr || descriptor == NoDescriptor()) return;
  if (descriptor->origin == ItemOrigin::kStatic) FreePoolBlock(descriptor->data);
  FreeItemDescriptor(descriptor);
}

void BindTree(ItemNode* node, const ItemDescriptor& descriptor) {
  if (node->row_id == kPopupListRow) {
    if (ItemDescriptor* copy = CopyDescriptor(descriptor, kBoundListKind)) {
      FreeDescriptor(node->descriptor);
      node->descriptor = copy;
    }
  }
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) BindTree(child, descriptor);
}

void ReleasePage() {
  if (OptionPopup.root != nullptr) {
    DetachItemWidgets(OptionPopup.root);
    if (ItemNode* list = ListNode()) {
      FreeDescriptor(list->descriptor);
      list->descriptor = nullptr;
    }
    ReleaseItemTree(OptionPopup.root);
  }
  FreePoolBlock(OptionPopup.nodes);
  OptionPopup.nodes = nullptr;
  OptionPopup.root = nullptr;
}

// Both buttons end the popup without a choice.
void EndWithoutChoice() {
  ClearPopupList();
  if (IsModalDialogRunning()) {
    ModalPopup.done = 0;
    EndModalDialog();
    return;
  }
  ShowPage(Pages.return_page, nullptr);
}

}  // namespace

void BuildOptionPopup() {
  ReleasePage();
  OptionPopup.nodes = BuildTableTree(kRows, kKinds, kStyles);
  OptionPopup.root = TableTreeRoot(OptionPopup.nodes, kRows);
  for (UINTN i = 0; OptionPopup.nodes != nullptr && i < std::size(kRows); ++i) {
    OptionPopup.nodes[i].binding_kind = kListBinding;
    OptionPopup.nodes[i].interactive = 1;
  }
}

void ReleaseOptionPopup() {
  ReleasePage();
  FreeDescriptor(OptionPopup.bound);
  OptionPopup.bound = nullptr;
  ClearPopupList();
}

void BindPopupListToControl(ItemNode* tree, const ItemDescriptor* descriptor) {
  // Only engine controls are bound: a copy of a static descriptor would
  // share its data record.
  if (tree == nullptr || descriptor == nullptr || descriptor == NoDescriptor()) return;
  if (descriptor->origin != ItemOrigin::kEngine) return;
  BindTree(tree, *descriptor);
  ItemDescriptor* kept = CopyDescriptor(*descriptor, kBoundListKind);
  if (kept == nullptr) return;
  FreeDescriptor(OptionPopup.bound);
  OptionPopup.bound = kept;
}

QuestionBindingRecord* BuildPopupListBinding() {
  if (PopupList.strings == nullptr || PopupList.count == 0) return nullptr;
  return BuildOptionTextBinding(PopupList.handle, {PopupList.strings, PopupList.count});
}

void ClearPopupList() {
  ModalPopup.result = 0;
  FreePoolBlock(PopupList.strings);
  PopupList = {};
}

void OnOptionPopupOk(ItemDescriptor*) { EndWithoutChoice(); }

void OnOptionPopupCancel(ItemDescriptor* descriptor) {
  if (descriptor == NoDescriptor()) return;
  EndWithoutChoice();
}

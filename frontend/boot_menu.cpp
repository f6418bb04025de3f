// The graphical boot menu: its page, the list of enabled entries and the
// boot of the chosen one.
#include "frontend/boot_menu.h"

#include "boot/bootoptions.h"
#include "frontend/dashboard.h"
#include "frontend/front_page.h"
#include "frontend/front_page_style.h"
#include "frontend/list_answer.h"
#include "frontend/message_box.h"
#include "frontend/page_display.h"
#include "frontend/static_values.h"
#include "platform/debug_port.h"
#include "platform/owned.h"

constinit BootMenuState BootMenu;

namespace {

using Id = StylePropertyId;

constexpr uint32_t kRootRow = 1, kPanelRow = 4;
constexpr uint32_t kRootItem = 0xA009, kDimItem = 0xA00A, kBandItem = 0xA00B, kPanelItem = 0xA00C, kTitleItem = 0xA00D,
                   kLineItem = 0xA00E, kKeysItem = 0xA00F, kListItem = 0xA010, kCancelItem = 0xA011;
constexpr EFI_STRING_ID kTitleString = 0x1F6, kNoDevicesString = 0x1A5, kCancelString = 0x39, kKeysString = 0x1A7;
constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kListValue = static_cast<uint32_t>(WidgetValueType::kOneOf);
constexpr uint32_t kRootKind = 0x10100;

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kAnimatedPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, 2, kDimItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, 3, kBandItem},
    {nullptr, 0, 0, WidgetType::kStackContainer, kRootRow, kPanelRow, kPanelItem},
    {nullptr, kTitleString, kTextValue, WidgetType::kTextLabel, kPanelRow, 5, kTitleItem},
    {nullptr, 0, 0, WidgetType::kLineShape, kPanelRow, 6, kLineItem},
    {nullptr, 0, kListValue, WidgetType::kListBox, kPanelRow, 7, kListItem},
    {CloseBootMenu, kCancelString, kTextValue, WidgetType::kItemButton, kRootRow, 8, kCancelItem},
    {nullptr, kKeysString, kTextValue, WidgetType::kTextLabel, kRootRow, 9, kKeysItem},
};
constexpr RowKind kKinds[] = {
    {kRootRow, kRootKind},
    {7, StaticKind::kEmptyList},
};

constexpr StyleTableRow kStyles[] = {
    NORV_FRONT_BOX(kRootItem, 0, 0, 1024, 786),
    EndOfRun(kRootItem),
    NORV_FRONT_BOX(kDimItem, 0, 0, 1024, 768),
    StyleRow(kDimItem, Id::kBackgroundColor, 0xFF000000),
    StyleRow(kDimItem, Id::kAlpha, 70),
    EndOfRun(kDimItem),
    NORV_FRONT_BOX(kBandItem, 0, 229, 1024, 410),
    StyleRow(kBandItem, Id::kBackgroundColor, FrontStyle::kPanel),
    EndOfRun(kBandItem),
    NORV_FRONT_BOX(kPanelItem, 256, 239, 512, 340),
    EndOfRun(kPanelItem),
    NORV_FRONT_LABEL(kTitleItem, 0, 0, 512, 18, FrontStyle::kText),
    EndOfRun(kTitleItem),
    StyleRow(kLineItem, Id::kWidth, 512),
    StyleRow(kLineItem, Id::kHeight, 10),
    StyleRow(kLineItem, Id::kTextColor, FrontStyle::kAccent),
    EndOfRun(kLineItem),
    StyleRow(kListItem, Id::kWidth, 512),
    StyleRow(kListItem, Id::kHeight, 300),
    StyleRow(kListItem, Id::kFontSize, 16),
    StyleRow(kListItem, Id::kTextColor, FrontStyle::kText),
    StyleRow(kListItem, Id::kFocusedTextColor, FrontStyle::kOnAccent),
    StyleRow(kListItem, Id::kSelectedTextColor, FrontStyle::kOnAccent),
    StyleRow(kListItem, Id::kFocusedBackgroundColor, FrontStyle::kAccent),
    EndOfRun(kListItem),
    NORV_FRONT_BOX(kCancelItem, 638, 594, 130, 35),
    NORV_FRONT_BUTTON(kCancelItem, 14),
    EndOfRun(kCancelItem),
    NORV_FRONT_LABEL(kKeysItem, 256, 604, 360, 14, FrontStyle::kDimText),
    EndOfRun(kKeysItem),
    kEndOfStyleTable,
};

constexpr EFI_GUID kBoardItemControlGuid = {
    0x0024FD50, 0x3BC1, 0x436C, {0xBD, 0xDD, 0x2C, 0x92, 0x51, 0x5C, 0x12, 0x85}};
constexpr UINTN kBoardItemControlBytes = 29;
constexpr UINTN kBootMenuKeyByte = 1;

// The list box reports its lines through the list kind's callback.
void OnListEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument, uint32_t, WidgetNotifyCode) {
  int32_t value = argument.value_or(-1);
  OnBootMenuList(descriptor, &value);
}

void ReleaseList() {
  FreePoolBlock(BootMenu.list.names);
  FreePoolBlock(BootMenu.disabled);
  BootMenu.list = {};
  BootMenu.disabled = nullptr;
}

void BuildBootMenuItems() {
  BootMenu.nodes = BuildTableTree(kRows, kKinds, kStyles);
  BootMenu.root = TableTreeRoot(BootMenu.nodes, kRows);
  if (BootMenu.root == nullptr) return;
  BootMenu.root->interactive = 1;
  ItemNode* list = FindItemById(BootMenu.root, kListItem);
  if (list != nullptr && HasDescriptor(*list)) {
    list->interactive = 1;
    list->binding_kind = static_cast<uint32_t>(BindingKind::kOptionList);
    list->descriptor->Static()->on_event = OnListEvent;
  }
}

void FillList() {
  ReleaseList();
  const uint16_t count = BootMenu.entry_count;
  // One mark per entry, however many entries are disabled.
  auto marks = AllocateZeroed<uint8_t>(count == 0 ? 1 : count);
  if (!marks) return;
  uint16_t marked = 0;
  for (uint16_t i = 0; i < count; ++i) {
    marks.Get()[i] = IsBootListEntryDisabled(i, 0, 0, false) ? 1 : 0;
    marked = static_cast<uint16_t>(marked + marks.Get()[i]);
  }
  const uint16_t listed = static_cast<uint16_t>(count - marked);
  auto names = AllocateZeroed<const CHAR16*>(listed == 0 ? 1 : listed);
  if (!names) return;
  uint16_t line = 0;
  for (uint16_t i = 0; i < count; ++i) {
    if (marks.Get()[i] == 0) names.Get()[line++] = GetBootListEntryName(i, 0, 0);
  }
  BootMenu.disabled = marks.Release();
  BootMenu.list = {names.Release(), listed};
}

void BootListedLine(uint16_t line) {
  if (BootMenu.disabled == nullptr || line >= BootMenu.list.count) return;
  if (BootingFromSetupAllowed()) {
    BootFromSetup(ListedLineToEntry({BootMenu.disabled, BootMenu.entry_count}, line));
  }
  ShowPage(Pages.return_page, Pages.return_focus);
}

}  // namespace

uint16_t ListedLineToEntry(std::span<const uint8_t> disabled, uint16_t line) {
  UINTN entry = line;
  for (UINTN m = 0; m < disabled.size(); ++m) {
    if (disabled[m] != 0 && entry >= m) ++entry;
  }
  return static_cast<uint16_t>(entry);
}

void OpenBootMenuKey() {
  UINT8 bytes[kBoardItemControlBytes] = {};
  UINTN size = sizeof(bytes);
  if (EFI_ERROR(RuntimeServices().GetVariable(const_cast<CHAR16*>(u"SIBoardItemControl"),
                                              const_cast<EFI_GUID*>(&kBoardItemControlGuid), nullptr, &size, bytes))) {
    return;
  }
  if (size <= kBootMenuKeyByte || bytes[kBootMenuKeyByte] == 0) return;
  if (Pages.current == nullptr || Pages.current != DashboardRoot) return;
  OpenBootMenu(nullptr);
}

void OpenBootMenu(ItemDescriptor*) {
  BootMenu.entry_count = GetBootListEntryCount();
  if (BootMenu.entry_count == 0) {
    IgnoreStatus(ShowMessageBoxIds(kTitleString, kNoDevicesString, kMessageBoxOk, nullptr));
    return;
  }
  ReleaseBootMenu();
  BootMenu.entry_count = GetBootListEntryCount();
  BuildBootMenuItems();
  FillList();
  ShowPage(BootMenu.root, nullptr);
  DebugPortLine("setup: boot menu shown");  // the scenarios wait for it
}

void CloseBootMenu(ItemDescriptor*) { ShowPage(Pages.return_page, nullptr); }

void OnBootMenuList(ItemDescriptor*, int32_t* value) {
  if (value == nullptr) return;
  if (*value == -1) {
    FillList();
    ListCallbackAnswer = {BootMenu.list.names, BootMenu.list.count};
    return;
  }
  if (*value >= 0) BootListedLine(static_cast<uint16_t>(*value));
}

void ReleaseBootMenu() {
  if (BootMenu.root != nullptr) {
    DetachItemWidgets(BootMenu.root);
    ReleaseItemTree(BootMenu.root);
  }
  FreePoolBlock(BootMenu.nodes);
  ReleaseList();
  BootMenu = {};
}

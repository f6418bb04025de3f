// The graphical boot menu: its page, the list of enabled entries and the
// boot of the chosen one.
#include "frontend/boot_menu.h"

#include "boot/bootoptions.h"
#include "frontend/dashboard.h"
#include "frontend/front_page.h"
#include "frontend/list_answer.h"
#include "frontend/list_popup_style.h"
#include "frontend/message_box.h"
#include "frontend/page_display.h"
#include "frontend/static_values.h"
#include "platform/debug_port.h"
#include "platform/owned.h"

constinit BootMenuState BootMenu;

namespace {

constexpr uint32_t kRootRow = 1, kPanelRow = 4;
constexpr uint32_t kRootItem = 0xA009, kDimItem = 0xA00A, kBandItem = 0xA00B, kPanelItem = 0xA00C, kTitleItem = 0xA00D,
                   kLineItem = 0xA00E, kKeysItem = 0xA00F, kListItem = 0xA010, kCancelItem = 0xA011;
constexpr EFI_STRING_ID kTitleString = 0x1F6, kNoDevicesString = 0x1A5, kCancelString = 0x39, kKeysString = 0x1A7;
constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kListValue = static_cast<uint32_t>(WidgetValueType::kOneOf);
constexpr uint32_t kRootKind = 0x10100, kButtonKind = 0x10015;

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
    {8, kButtonKind},
};

constexpr auto kStyles = ListPopupStyles(
    {kRootItem, kDimItem, kBandItem, kPanelItem, kTitleItem, kLineItem, kListItem, kCancelItem, kKeysItem});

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
  BootMenu.nodes = BuildTableTree(kRows, kKinds, kStyles.data());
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

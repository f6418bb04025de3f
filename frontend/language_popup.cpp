// The language popup: its table and look, the list's fill and the choice.
#include "frontend/language_popup.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/engine.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "frontend/advanced_frame.h"
#include "frontend/form_pages.h"
#include "frontend/page_display.h"
#include "frontend/style_table.h"
#include "gui/application.h"

constinit LanguagePopupState LanguagePopup;

namespace {

using Id = StylePropertyId;

constexpr uint32_t kRootRow = 2, kListRow = 3;
constexpr uint32_t kRootItem = 0x2, kListItem = 0x3;
constexpr uint32_t kRootKind = 0x10100;
constexpr uint32_t kListKind = 0x1002A;
constexpr uint32_t kListValue = static_cast<uint32_t>(WidgetValueType::kOneOf);
constexpr uint32_t kListBinding = static_cast<uint32_t>(BindingKind::kOptionList);
constexpr UINT32 kLanguageVariable = IndexOf(VariableIndex::Language);
constexpr int32_t kFillRequest = -1;
// More languages than a list can hold are not offered.
constexpr UINTN kLanguageListMaximum = 32;

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, kListValue, WidgetType::kListBox, kRootRow, kListRow, kListItem},
};
constexpr RowKind kKinds[] = {
    {kRootRow, kRootKind},
    {kListRow, kListKind},
};

// The framed list of the other popups, the accent on the highlighted
// language; it fits its rows, so that nine languages show without
// scrolling, and a click beside it closes it.
constexpr uint32_t kText = 0xFFFFFFFF, kAccent = 0xFF1CECFE, kOnAccent = 0xFF16181A;
constexpr uint32_t kWidth = 180, kHeight = 9 * 24 + 8;
constexpr auto kFitRows = static_cast<StylePropertyId>(390);
constexpr auto kCloseOnClickBeside = static_cast<StylePropertyId>(408);
constexpr StyleTableRow kStyles[] = {
    StyleRow(kRootItem, Id::kWidth, kWidth),
    StyleRow(kRootItem, Id::kHeight, kHeight),
    EndOfRun(kRootItem),
    StyleRow(kListItem, Id::kWidth, kWidth),
    StyleRow(kListItem, Id::kHeight, kHeight),
    StyleRow(kListItem, kFitRows, 1),
    StyleRow(kListItem, kCloseOnClickBeside, 1),
    StyleRow(kListItem, Id::kFontSize, 15),
    StyleRow(kListItem, Id::kTextColor, kText),
    StyleRow(kListItem, Id::kFocusedTextColor, kOnAccent),
    StyleRow(kListItem, Id::kSelectedTextColor, kOnAccent),
    StyleRow(kListItem, Id::kFocusedBackgroundColor, kAccent),
    EndOfRun(kListItem),
    kEndOfStyleTable,
};

std::string_view CachedLanguageCode() {
  if (VariableCache == nullptr || VariableCount() <= kLanguageVariable) return {};
  const VariableCacheEntry& entry = VariableCache[kLanguageVariable];
  if (entry.Buffer == nullptr) return {};
  const std::string_view code(reinterpret_cast<const char*>(entry.Buffer), entry.Size);
  return code.substr(0, code.find('\0'));
}

// The first language whose code is the one the variable holds; 0 when
// none is, or when the table has no language variable.
UINT16 CurrentLanguagePosition() {
  if (VariableCount() < 2) return 0;
  const std::string_view code = CachedLanguageCode();
  const auto languages = Languages.View();
  for (UINTN i = 0; i < languages.size(); ++i) {
    if (languages[i].AsciiCode != nullptr && code == languages[i].AsciiCode) return static_cast<UINT16>(i);
  }
  return 0;
}

// Later string reads follow the language that the variable now holds.
void AdoptCachedLanguage() {
  if (VariableCount() <= 1) return;
  std::array<uint8_t, kLanguageCodeBytes> code{};
  const std::string_view cached = CachedLanguageCode();
  std::memcpy(code.data(), cached.data(), std::min(cached.size(), code.size() - 1));
  if (code == SelectedLanguageCode) return;
  SelectedLanguageCode = code;
  ForgetStringLanguage();
}

void ChooseLanguage(UINT16 position) {
  IgnoreStatus(SetVariableBytes(kLanguageVariable, 0, sizeof position, &position));
  IgnoreStatus(SetCachedBytesNoNotify(kLanguageVariable, 0, sizeof position, &position));
  AdoptCachedLanguage();
  ItemNode* page = Pages.return_page;
  ItemDescriptor* focus = page == AdvancedFrameRoot ? FormPages.last_activated : Pages.return_focus;
  ShowPage(page, focus);
  if (page == nullptr) return;
  RefreshItemTexts(page);
  RefreshItem(page);
}

void ClosePopup() {
  if (LanguagePopup.root == nullptr) return;
  CApplication& app = GetApplication();
  BroadcastClearTargets(app);
  BroadcastCancelHover(app);
  DetachItemWidgets(LanguagePopup.root);
}

}  // namespace

void OpenLanguagePopup() {
  ClosePopup();
  ReleaseLanguagePopup();
  LanguagePopup.nodes = BuildTableTree(kRows, kKinds, kStyles);
  LanguagePopup.root = TableTreeRoot(LanguagePopup.nodes, kRows);
  if (LanguagePopup.root == nullptr) return;
  LanguagePopup.root->interactive = 1;
  ItemNode* list = FindItemById(LanguagePopup.root, kListItem);
  if (list == nullptr || !HasDescriptor(*list)) return;
  list->interactive = 1;
  list->binding_kind = kListBinding;
  list->descriptor->Static()->on_event = OnLanguageListEvent;
  ShowPage(LanguagePopup.root, list->descriptor);
}

void ReleaseLanguagePopup() {
  if (LanguagePopup.root != nullptr) {
    DetachItemWidgets(LanguagePopup.root);
    ReleaseItemTree(LanguagePopup.root);
  }
  FreePoolBlock(LanguagePopup.nodes);
  LanguagePopup = {};
}

bool IsLanguageList(const ItemDescriptor& descriptor) {
  return descriptor.origin == ItemOrigin::kStatic && descriptor.kind == kListKind && descriptor.Static() != nullptr &&
         descriptor.Static()->on_event == OnLanguageListEvent;
}

void OnLanguageListEvent(ItemDescriptor*, WidgetCallbackArgument argument, uint32_t, WidgetNotifyCode) {
  const int32_t value = argument.value_or(kFillRequest);
  if (value == kFillRequest) {
    LanguagePopup.selection = CurrentLanguagePosition();
    return;
  }
  if (value < 0 || static_cast<UINTN>(value) >= Languages.View().size()) return;
  ChooseLanguage(static_cast<UINT16>(value));
}

QuestionBindingRecord* BuildLanguageListBinding() {
  const auto languages = Languages.View();
  EFI_STRING_ID ids[kLanguageListMaximum] = {};
  const UINTN count = std::min<UINTN>(languages.size(), kLanguageListMaximum);
  for (UINTN i = 0; i < count; ++i) ids[i] = languages[i].NameId;
  return BuildOptionTextBinding(EngineHiiHandle, {ids, count});
}

ItemValue LanguageListValue(ItemDescriptor& descriptor) {
  OnLanguageListEvent(&descriptor, kFillRequest, descriptor.kind, WidgetNotifyCode::kActivated);
  ItemValue value{AllocateZeroed<uint8_t>(sizeof(UINT16)), sizeof(UINT16)};
  if (!value.bytes) return {};
  std::memcpy(value.bytes.Get(), &LanguagePopup.selection, sizeof(UINT16));
  return value;
}

// The front page: five large buttons in the order kept in "FPLayoutOrder",
// a title and the keys that work on it.
#include "frontend/front_page.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/firmware_services.h"
#include "frontend/front_page_style.h"
#include "frontend/session.h"
#include "platform/bytes.h"
#include "platform/owned.h"

constinit FixedPage FrontPage;
constinit OrderBuffer FrontPageLayout;

namespace {

using Id = StylePropertyId;

constexpr uint32_t kRootRow = 40, kPictureRow = 41, kButtonsRow = 42, kKeysRow = 43, kTitleRow = 44;
constexpr uint32_t kRootItem = 0x100, kPictureItem = 0x101, kButtonsItem = 0x102, kKeysItem = 0x103, kTitleItem = 0x104;
constexpr EFI_STRING_ID kKeysString = 0xA4, kTitleString = 0xA5;
constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kOrderValue = static_cast<uint32_t>(BindingKind::kOptionList);

// The container needs a handler to report its reorders; it has nothing to do.
void KeepOrder(ItemDescriptor*) {}
void EnterSetupAction(ItemDescriptor*) { IgnoreStatus(StartGraphicalSession()); }

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, kPictureRow, kPictureItem},
    {KeepOrder, 0, kOrderValue, WidgetType::kScrollFlowContainer, kRootRow, kButtonsRow, kButtonsItem},
    {nullptr, kKeysString, kTextValue, WidgetType::kTextLabel, kRootRow, kKeysRow, kKeysItem},
    {nullptr, kTitleString, kTextValue, WidgetType::kTextLabel, kRootRow, kTitleRow, kTitleItem},
    {EnterSetupAction, 0xA6, kTextValue, WidgetType::kItemButton, kButtonsRow, 45, 0x105},
    {ExitToBootAction, 0xA7, kTextValue, WidgetType::kItemButton, kButtonsRow, 46, 0x106},
    {LaunchShellAction, 0xA8, kTextValue, WidgetType::kItemButton, kButtonsRow, 47, 0x107},
    {ShowBootListAction, 0xA9, kTextValue, WidgetType::kItemButton, kButtonsRow, 48, 0x108},
    {ShowBbsMenuAction, 0xAA, kTextValue, WidgetType::kItemButton, kButtonsRow, 49, 0x109},
};
constexpr UINTN kRowCount = std::size(kRows);

// The buttons show their captions, strings of the driver's own package.
constexpr uint32_t kCaptionKind = 0x10013;
constexpr RowKind kKinds[] = {
    {kRootRow, FrontPageKind::kRoot},  {kButtonsRow, FrontPageKind::kButtons}, {kKeysRow, ItemKind::kTextLabel},
    {kTitleRow, ItemKind::kTextLabel}, {45, FrontPageKind::kEnterSetup},       {46, FrontPageKind::kContinueBoot},
    {47, FrontPageKind::kLaunchShell}, {48, FrontPageKind::kShowBootList},     {49, FrontPageKind::kShowBbsMenu},
};

// Five tiles fill the row between the margins, with room for the longest
// translation of their texts.
#define NORV_FRONT_TILE(item) \
  StyleRow(item, Id::kWidth, 172), StyleRow(item, Id::kHeight, 122), NORV_FRONT_BUTTON(item, 16), EndOfRun(item)

constexpr StyleTableRow kStyles[] = {
    NORV_FRONT_BOX(kRootItem, 0, 0, 1024, 768),
    EndOfRun(kRootItem),
    NORV_FRONT_BOX(kPictureItem, 0, 0, 1024, 768),
    StyleRow(kPictureItem, Id::kBackgroundColor, FrontStyle::kGround),
    EndOfRun(kPictureItem),
    NORV_FRONT_BOX(kButtonsItem, 50, 105, 924, 508),
    StyleRow(kButtonsItem, Id::kLayoutDirection, 1),
    StyleRow(kButtonsItem, Id::kLayoutExtent, 100),
    StyleRow(kButtonsItem, Id::kLayoutValue1, 10),
    StyleRow(kButtonsItem, Id::kLayoutValue2, 10),
    StyleRow(kButtonsItem, Id::kLayoutValue3, 10),
    StyleRow(kButtonsItem, Id::kLayoutValue4, 10),
    StyleRow(kButtonsItem, Id::kLayoutSpacingA, 10),
    StyleRow(kButtonsItem, Id::kLayoutSpacingB, 10),
    EndOfRun(kButtonsItem),
    // The keys in the dimmed text of the other pages: a darker grey would
    // not be legible on the ground.
    NORV_FRONT_LABEL(kKeysItem, 60, 705, 400, 14, FrontStyle::kDimText),
    EndOfRun(kKeysItem),
    // Wider than the title itself: the longest translation needs the room.
    NORV_FRONT_LABEL(kTitleItem, 60, 50, 400, 50, FrontStyle::kText),
    EndOfRun(kTitleItem),
    NORV_FRONT_TILE(0x105),
    NORV_FRONT_TILE(0x106),
    NORV_FRONT_TILE(0x107),
    NORV_FRONT_TILE(0x108),
    NORV_FRONT_TILE(0x109),
    kEndOfStyleTable,
};
#undef NORV_FRONT_TILE

constexpr EFI_GUID kLayoutOrderGuid = {0x4DB88A62, 0x6721, 0x47A0, {0x90, 0x82, 0x28, 0x0B, 0x00, 0x32, 0x35, 0x94}};
constexpr UINT32 kLayoutOrderAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

bool IsMovable(const ItemTableRow& row) { return row.parent_row == kButtonsRow; }

constexpr UINTN CountMovableRows() {
  UINTN count = 0;
  for (const ItemTableRow& row : kRows) count += row.parent_row == kButtonsRow ? 1 : 0;
  return count;
}
constexpr UINTN kMovableCount = CountMovableRows();

// Kinds whose text is the caption in the data record.
void MarkCaptions(ItemNode* nodes) {
  for (UINTN i = 0; i < kRowCount; ++i) {
    if (IsMovable(kRows[i]) && HasDescriptor(nodes[i])) nodes[i].descriptor->kind = kCaptionKind;
  }
}

// Re-links the buttons under their container in the layout order.
void LinkInLayoutOrder(ItemNode* nodes, std::span<const uint16_t> order) {
  ItemNode* container = FindItemById(TableTreeRoot(nodes, kRows), kButtonsItem);
  if (container == nullptr) return;
  while (container->first_child != nullptr) RemoveChildItem(container, container->first_child);
  for (const uint16_t position : order) AppendChildItem(container, &nodes[position]);
}

std::array<uint16_t, kMovableCount> ReadLayoutOrder() {
  std::array<uint16_t, kMovableCount> order{};
  UINTN size = 0;
  PoolPtr<UINT8> stored(static_cast<UINT8*>(GetVariableAlloc(u"FPLayoutOrder", kLayoutOrderGuid, nullptr, &size)));
  ChooseLayoutOrder(stored ? std::span<const uint8_t>(stored.Get(), size) : std::span<const uint8_t>{}, order);
  return order;
}

bool KeepLayoutOrder(std::span<const uint16_t> order) {
  FreePoolBlock(FrontPageLayout.entries);
  FrontPageLayout = {};
  auto entries = AllocateZeroed<uint16_t>(order.size());
  if (!entries) return false;
  std::copy(order.begin(), order.end(), entries.Get());
  FrontPageLayout = {entries.Release(), static_cast<uint32_t>(order.size()),
                     static_cast<uint32_t>(order.size() * sizeof(uint16_t))};
  return true;
}

}  // namespace

void ChooseLayoutOrder(std::span<const uint8_t> stored, std::span<uint16_t> order) {
  UINTN next = 0;
  for (UINTN i = 0; i < kRowCount && next < order.size(); ++i) {
    if (IsMovable(kRows[i])) order[next++] = static_cast<uint16_t>(i);
  }
  if (stored.size() != order.size() * sizeof(uint16_t)) return;
  // Only a permutation of the movable positions is taken: anything else
  // would link a row twice or reach beyond the table.
  std::array<uint16_t, kRowCount> candidate{};
  std::array<bool, kRowCount> seen{};
  ByteReader reader(stored);
  for (UINTN i = 0; i < order.size(); ++i) {
    const auto position = reader.Read<uint16_t>();
    if (!position || *position >= kRowCount || !IsMovable(kRows[*position]) || seen[*position]) return;
    seen[*position] = true;
    candidate[i] = *position;
  }
  std::copy_n(candidate.begin(), order.size(), order.begin());
}

void BuildFrontPage() {
  if (FrontPage.nodes != nullptr) return;
  ItemNode* nodes = BuildTableTree(kRows, kKinds, nullptr);
  if (nodes == nullptr) return;
  MarkCaptions(nodes);
  const std::array<uint16_t, kMovableCount> order = ReadLayoutOrder();
  // Without the array the buttons keep this order and no reorder is kept.
  (void)KeepLayoutOrder(order);
  LinkInLayoutOrder(nodes, order);
  FrontPage = {nodes, TableTreeRoot(nodes, kRows)};
  FrontPage.root->interactive = 1;
  ApplyStyleRecursive(FrontPage.root, kStyles);
}

void SaveFrontPageLayout() {
  if (FrontPageLayout.entries == nullptr) return;
  IgnoreStatus(RuntimeServices().SetVariable(const_cast<CHAR16*>(u"FPLayoutOrder"),
                                             const_cast<EFI_GUID*>(&kLayoutOrderGuid), kLayoutOrderAttributes,
                                             FrontPageLayout.bytes, FrontPageLayout.entries));
  FreePoolBlock(FrontPageLayout.entries);
  FrontPageLayout = {};
}

bool StoreFrontPageOrder(std::span<const uint8_t> order) {
  std::array<uint16_t, kMovableCount> chosen{};
  ChooseLayoutOrder(order, chosen);
  // A report that is not a permutation of the buttons changes nothing.
  std::array<uint16_t, kMovableCount> reported{};
  if (order.size() != sizeof(reported)) return false;
  std::memcpy(reported.data(), order.data(), sizeof(reported));
  if (reported != chosen) return false;
  return KeepLayoutOrder(chosen);
}

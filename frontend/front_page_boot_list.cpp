// The boot-list page: the "BootOrder" entries, one button each with the
// kind of its device, reordered by the user and written back by the box
// "Save & Exit Setup".
#include <algorithm>
#include <cstring>

#include "boot/bootoptions.h"
#include "engine/firmware_services.h"
#include "engine/variables.h"
#include "frontend/confirm_box.h"
#include "frontend/front_page.h"
#include "frontend/front_page_style.h"
#include "gui/widgets/reorderable_list.h"
#include "platform/bytes.h"
#include "platform/owned.h"
#include "platform/uefi/device_path.h"

constinit FixedPage BootListPage;
constinit OrderBuffer PendingBootOrder;

namespace {

using Id = StylePropertyId;

constexpr uint32_t kRootRow = 50, kBackRow = 52, kSideRow = 54, kOrderRow = 56;
constexpr uint32_t kRootItem = 0x10000, kPictureItem = 0x10001, kBackItem = 0x10002, kTitleItem = 0x10003,
                   kSideItem = 0x10004, kSideButtonItem = 0x10005, kOrderItem = 0x10006, kKeysItem = 0x1000C;
constexpr uint32_t kFloppyItem = 0x1000B, kHardDiskItem = 0x10007, kCdDvdItem = 0x1000A, kUsbItem = 0x10008;
constexpr EFI_STRING_ID kTitleString = 0xAC, kBootOrderString = 0xAD, kKeysString = 0x1A6;
constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kOrderValue = static_cast<uint32_t>(BindingKind::kOptionList);
constexpr EFI_STRING_ID kBackString = 0x1A8;  // an arrow back

void KeepOrder(ItemDescriptor*) {}
void AskToSave(ItemDescriptor*) { ShowConfirmBox(ConfirmBoxes::kSaveAndExit, ConfirmAction::kBootOrder); }

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kPageContainer, 0, kRootRow, kRootItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, 51, kPictureItem},
    {AskToSave, kBackString, kTextValue, WidgetType::kItemButton, kRootRow, kBackRow, kBackItem},
    {nullptr, kTitleString, kTextValue, WidgetType::kTextLabel, kRootRow, 53, kTitleItem},
    {nullptr, 0, 0, WidgetType::kVerticalList, kRootRow, kSideRow, kSideItem},
    {nullptr, kBootOrderString, kTextValue, WidgetType::kItemButton, kSideRow, 55, kSideButtonItem},
    {KeepOrder, 0, kOrderValue, WidgetType::kScrollFlowContainer, kRootRow, kOrderRow, kOrderItem},
    {nullptr, kKeysString, kTextValue, WidgetType::kTextLabel, kRootRow, 0x57, kKeysItem},
};
constexpr RowKind kKinds[] = {
    {kRootRow, FrontPageKind::kBootListRoot}, {kBackRow, ItemKind::kTextLabel}, {53, ItemKind::kTextLabel},
    {kSideRow, FrontPageKind::kBootListSide}, {55, ItemKind::kTextLabel},       {kOrderRow, FrontPageKind::kBootOrder},
};

#define NORV_ENTRY(item) \
  StyleRow(item, Id::kWidth, 530), StyleRow(item, Id::kHeight, 50), NORV_FRONT_BUTTON(item, 20), EndOfRun(item)

constexpr StyleTableRow kStyles[] = {
    NORV_FRONT_BOX(kRootItem, 0, 0, 1024, 768),
    EndOfRun(kRootItem),
    NORV_FRONT_BOX(kPictureItem, 0, 0, 1024, 768),
    StyleRow(kPictureItem, Id::kBackgroundColor, FrontStyle::kGround),
    EndOfRun(kPictureItem),
    NORV_FRONT_BOX(kBackItem, 40, 80, 48, 48),
    NORV_FRONT_BUTTON(kBackItem, 24),
    EndOfRun(kBackItem),
    NORV_FRONT_LABEL(kTitleItem, 100, 80, 400, 40, 0xFFF08040),
    EndOfRun(kTitleItem),
    NORV_FRONT_BOX(kSideItem, 0, 140, 320, 568),
    StyleRow(kSideItem, Id::kBackgroundColor, FrontStyle::kPanel),
    EndOfRun(kSideItem),
    StyleRow(kSideButtonItem, Id::kWidth, 320),
    StyleRow(kSideButtonItem, Id::kHeight, 40),
    NORV_FRONT_BUTTON(kSideButtonItem, 20),
    EndOfRun(kSideButtonItem),
    NORV_FRONT_BOX(kOrderItem, 340, 130, 580, 568),
    StyleRow(kOrderItem, Id::kLayoutDirection, 0),
    StyleRow(kOrderItem, Id::kLayoutSpacingA, 10),
    StyleRow(kOrderItem, Id::kLayoutSpacingB, 10),
    EndOfRun(kOrderItem),
    NORV_FRONT_LABEL(kKeysItem, 340, 720, 640, 14, FrontStyle::kDimText),
    EndOfRun(kKeysItem),
    NORV_ENTRY(kFloppyItem),
    NORV_ENTRY(kHardDiskItem),
    NORV_ENTRY(kCdDvdItem),
    NORV_ENTRY(kUsbItem),
    kEndOfStyleTable,
};
#undef NORV_ENTRY

constexpr UINT32 kBootOrderAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr UINT8 kBbsDevicePath = 0x05, kBbsBbs = 0x01, kMediaDevicePath = 0x04, kMediaCdRom = 0x02;
constexpr UINTN kBbsDeviceTypeOffset = 4;

// The order the entries were filled from: what the container shows and
// what a reorder must be a permutation of.
constinit OrderBuffer ShownBootOrder;

uint32_t ItemOfKind(BootDeviceKind kind) {
  switch (kind) {
    case BootDeviceKind::kFloppy:
      return kFloppyItem;
    case BootDeviceKind::kCdDvd:
      return kCdDvdItem;
    case BootDeviceKind::kUsb:
      return kUsbItem;
    default:
      return kHardDiskItem;
  }
}

ItemNode* NewEntry(uint16_t option) {
  auto node = AllocateZeroed<ItemNode>();
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  auto data = AllocateZeroed<StaticItemData>();
  if (!node || !descriptor || !data) return nullptr;
  data->string_id = option;
  descriptor->origin = ItemOrigin::kStatic;
  descriptor->kind = FrontPageKind::kBootOrderEntry;
  descriptor->data = data.Release();
  node->descriptor = descriptor.Release();
  node->value_type = kTextValue;
  node->widget_type = WidgetType::kItemButton;
  node->interactive = 1;
  node->item_id = ItemOfKind(GetBootOptionDeviceKind(option));
  node->refresh = RefreshLevel::kFullUpdate;
  return node.Release();
}

// The entries go; the container keeps its widget for the next fill.
void FreeEntries(ItemNode* container) {
  while (ItemNode* entry = container->first_child) {
    DetachItemWidgets(entry);
    RemoveChildItem(container, entry);
    if (HasDescriptor(*entry)) FreePoolBlock(entry->descriptor->data);
    FreeItemTree(entry);
  }
}

bool SameEntries(std::span<const uint16_t> a, std::span<const uint16_t> b) {
  return a.size() == b.size() && std::is_permutation(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

BootDeviceKind DeviceKindOfPath(std::span<const uint8_t> path) {
  ByteReader reader(path);
  const auto type = reader.Read<uint8_t>();
  const auto subtype = reader.Read<uint8_t>();
  if (!type || !subtype) return BootDeviceKind::kHardDisk;
  if (*type == kBbsDevicePath && *subtype == kBbsBbs) {
    ByteReader at(path.subspan(std::min(path.size(), kBbsDeviceTypeOffset)));
    const auto device = at.Read<uint16_t>();
    if (!device) return BootDeviceKind::kHardDisk;
    switch (*device) {
      case 1:
        return BootDeviceKind::kFloppy;
      case 3:
        return BootDeviceKind::kCdDvd;
      case 5:
        return BootDeviceKind::kUsb;
      default:
        return BootDeviceKind::kHardDisk;
    }
  }
  return *type == kMediaDevicePath && *subtype == kMediaCdRom ? BootDeviceKind::kCdDvd : BootDeviceKind::kHardDisk;
}

BootDeviceKind GetBootOptionDeviceKind(uint16_t option) {
  const BootOptionRecord* record = FindBootOption(option);
  return record != nullptr ? DeviceKindOfPath(record->Path()) : BootDeviceKind::kHardDisk;
}

void BuildBootListPage() {
  if (BootListPage.nodes != nullptr) return;
  ItemNode* nodes = BuildTableTree(kRows, kKinds, kStyles);
  if (nodes == nullptr) return;
  BootListPage = {nodes, TableTreeRoot(nodes, kRows)};
  BootListPage.root->interactive = 1;
  IgnoreStatus(FillBootOrderItems());
  ApplyStyleRecursive(BootListPage.root, kStyles);
}

EFI_STATUS FillBootOrderItems() {
  ItemNode* container = FindItemById(BootListPage.root, kOrderItem);
  if (container == nullptr) return EFI_NOT_FOUND;
  FreeEntries(container);
  FreePoolBlock(ShownBootOrder.entries);
  ShownBootOrder = {};
  UINTN size = 0;
  PoolPtr<UINT8> stored(static_cast<UINT8*>(GetVariableAlloc(u"BootOrder", EFI_GLOBAL_VARIABLE, nullptr, &size)));
  if (!stored) return EFI_NOT_FOUND;
  const UINTN count = size / sizeof(uint16_t);
  ShownBootOrder = {reinterpret_cast<uint16_t*>(stored.Release()), static_cast<uint32_t>(count),
                    static_cast<uint32_t>(count * sizeof(uint16_t))};
  for (UINTN i = 0; i < count; ++i) {
    ItemNode* entry = NewEntry(ShownBootOrder.entries[i]);
    if (entry == nullptr) return EFI_OUT_OF_RESOURCES;
    AppendChildItem(container, entry);
  }
  return EFI_SUCCESS;
}

// What the boot list's container shows: the order it was filled in, or the
// one reported last.
ItemIdList BootListOrderValue() {
  const OrderBuffer& shown = PendingBootOrder.entries != nullptr ? PendingBootOrder : ShownBootOrder;
  return {BindingKind::kOptionList, static_cast<uint16_t>(shown.count), shown.entries};
}

bool StorePendingBootOrder(std::span<const uint8_t> order) {
  // Only a reorder of the entries shown is taken: anything else would write
  // a "BootOrder" that names options the user never saw.
  if (order.size() != ShownBootOrder.bytes || ShownBootOrder.entries == nullptr) return false;
  auto entries = AllocateZeroed<uint16_t>(ShownBootOrder.count);
  if (!entries) return false;
  std::memcpy(entries.Get(), order.data(), order.size());
  if (!SameEntries({entries.Get(), ShownBootOrder.count}, {ShownBootOrder.entries, ShownBootOrder.count})) {
    return false;
  }
  FreePendingBootOrder();
  PendingBootOrder = {entries.Release(), ShownBootOrder.count, ShownBootOrder.bytes};
  return true;
}

void WritePendingBootOrder() {
  if (PendingBootOrder.entries == nullptr) return;
  const EFI_STATUS status =
      RuntimeServices().SetVariable(const_cast<CHAR16*>(u"BootOrder"), const_cast<EFI_GUID*>(&EFI_GLOBAL_VARIABLE),
                                    kBootOrderAttributes, PendingBootOrder.bytes, PendingBootOrder.entries);
  // The cache follows the store, or the next save would put the old order back.
  if (!EFI_ERROR(status) && VariableCache != nullptr) RefreshCachedVariable(IndexOf(VariableIndex::BootOrder));
  FreePendingBootOrder();
  IgnoreStatus(FillBootOrderItems());
  ApplyStyleRecursive(BootListPage.root, kStyles);
  // On screen already, the page needs widgets for the new entries.
  ItemNode* container = FindItemById(BootListPage.root, kOrderItem);
  if (container != nullptr && container->widget != nullptr) {
    AttachItemWidgets(container);
    ApplyItemPass(container, ItemPass::kBind);
    RelayoutScrollFlowContainer(container->widget);
  }
}

void FreePendingBootOrder() {
  FreePoolBlock(PendingBootOrder.entries);
  PendingBootOrder = {};
}

void RelayoutFrontPageContainers() {
  // The containers lay their entries out by the entries' sizes, which the
  // bind pass gives them after it has styled the container.
  for (ItemNode* container : {FindItemById(FrontPage.root, 0x102), FindItemById(BootListPage.root, kOrderItem)}) {
    if (container != nullptr) RelayoutScrollFlowContainer(container->widget);
  }
}

void ReleaseBootListPage() {
  if (BootListPage.root != nullptr) {
    if (ItemNode* container = FindItemById(BootListPage.root, kOrderItem)) FreeEntries(container);
    DetachItemWidgets(BootListPage.root);
    ReleaseItemTree(BootListPage.root);
  }
  FreePoolBlock(BootListPage.nodes);
  BootListPage = {};
  FreePoolBlock(ShownBootOrder.entries);
  ShownBootOrder = {};
  FreePendingBootOrder();
}

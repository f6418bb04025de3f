// The dashboard's boot priority list: one row per boot option in "BootOrder"
// that is not hidden. A drag reorders the rows; the rows' new order goes
// into the places that shown options held in "BootOrder", and every other
// entry keeps its place. The order is written into the variable cache when
// the user leaves the dashboard or saves, and then forgotten.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "boot/bootoptions.h"
#include "engine/setup_data.h"
#include "engine/variables.h"
#include "frontend/dashboard.h"
#include "frontend/dashboard_parts.h"
#include "frontend/front_page.h"
#include "frontend/static_nodes.h"
#include "gui/widgets/reorderable_list.h"
#include "platform/owned.h"
#include "platform/uefi/system_table.h"

namespace {

constexpr uint16_t kUnusedEntry = 0xFFFF;
constexpr uint32_t kBootEntryKinds = 10;  // item ids 0xB87C-0xB885

// The order the rows were built from, the rows' option numbers in row
// order, and the order a drag made of the whole "BootOrder".
struct BootPriority {
  OrderBuffer shown;
  OrderBuffer rows;
  OrderBuffer dragged;
};
constinit BootPriority Priority;

void Free(OrderBuffer& buffer) {
  FreePoolBlock(buffer.entries);
  buffer = {};
}

uint32_t EntryItem(uint16_t option) {
  const auto kind = static_cast<uint32_t>(GetBootOptionDeviceKind(option));
  return DashboardItem::kFirstBootEntry + std::min(kind, kBootEntryKinds - 1);
}

bool IsShownOption(uint16_t option) {
  if (option == kUnusedEntry) return false;
  const BootOptionRecord* record = FindBootOption(option);
  return record != nullptr && !record->IsHidden();
}

bool SameName(const CHAR16* a, const CHAR16* b) {
  for (UINTN i = 0; i < kVariableNameChars; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == 0) return true;
  }
  return true;
}

// Takes the cached "BootOrder" and keeps the numbers of the options that
// get a row; false without one.
bool TakeShownOrder() {
  if (VariableCount() <= IndexOf(VariableIndex::BootOrder)) return false;
  UINTN size = 0;
  PoolPtr<UINT8> copy(GetCachedVariableCopy(IndexOf(VariableIndex::BootOrder), &size));
  const UINTN count = size / sizeof(uint16_t);
  if (!copy || count == 0) return false;
  auto rows = AllocateZeroed<uint16_t>(count);
  if (!rows) return false;
  Priority.shown = {reinterpret_cast<uint16_t*>(copy.Release()), static_cast<uint32_t>(count),
                    static_cast<uint32_t>(count * sizeof(uint16_t))};
  uint32_t used = 0;
  for (UINTN i = 0; i < count; ++i) {
    if (IsShownOption(Priority.shown.entries[i])) rows.Get()[used++] = Priority.shown.entries[i];
  }
  Priority.rows = {rows.Release(), used, static_cast<uint32_t>(used * sizeof(uint16_t))};
  return true;
}

void AddRows(ItemNode* list) {
  for (uint32_t i = 0; i < Priority.rows.count; ++i) {
    const uint16_t option = Priority.rows.entries[i];
    ItemNode* entry = NewStaticNode(WidgetType::kItemButton, EntryItem(option), FrontPageKind::kBootOrderEntry, 0);
    if (entry == nullptr) {
      // The rows shown are the rows the list reports a reorder of.
      Priority.rows.count = i;
      Priority.rows.bytes = i * sizeof(uint16_t);
      return;
    }
    entry->descriptor->Static()->string_id = option;
    entry->value_type = static_cast<uint32_t>(WidgetValueType::kString);
    entry->interactive = 1;
    AppendChildItem(list, entry);
  }
}

}  // namespace

EFI_STATUS FindVariableCacheEntry(const CHAR16* name, const EFI_GUID& guid, UINT8** buffer, UINTN* size) {
  if (VariableCache == nullptr) return EFI_NOT_FOUND;
  for (UINT32 i = 0; i < VariableCount(); ++i) {
    const VariableRecord* record = VariableRecordAt(i);
    if (record == nullptr || record->Guid != guid || !SameName(record->Name, name)) continue;
    *buffer = VariableCache[i].Buffer;
    *size = VariableCache[i].Size;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

void BuildBootPriorityList() {
  ReleaseBootPriorityEntries();
  ItemNode* list = FindDashboardItem(DashboardItem::kBootList);
  if (list == nullptr || !TakeShownOrder()) return;
  AddRows(list);
  ApplyStyleRecursive(list, DashboardStyles());
  RaiseRefresh(*list, RefreshLevel::kRebuild);
}

void ReleaseBootPriorityEntries() {
  FreeStaticChildren(FindDashboardItem(DashboardItem::kBootList));
  Free(Priority.shown);
  Free(Priority.rows);
}

ItemIdList DashboardBootListValue() {
  return {BindingKind::kOptionList, static_cast<uint16_t>(Priority.rows.count), Priority.rows.entries};
}

bool IsDashboardBootList(const ItemDescriptor& descriptor) {
  const ItemNode* list = FindDashboardItem(DashboardItem::kBootList);
  return list != nullptr && list->descriptor == &descriptor;
}

bool StoreDashboardDraggedOrder(std::span<const uint8_t> order) {
  const OrderBuffer& rows = Priority.rows;
  if (rows.entries == nullptr || order.size() != rows.bytes) return false;
  auto reported = AllocateZeroed<uint16_t>(rows.count);
  auto merged = AllocateZeroed<uint16_t>(Priority.shown.count);
  if (!reported || !merged) return false;
  std::memcpy(reported.Get(), order.data(), order.size());
  const std::span<uint16_t> reorder(reported.Get(), rows.count);
  if (!std::is_permutation(reorder.begin(), reorder.end(), rows.entries, rows.entries + rows.count)) return false;
  // Shown options take the rows' new order in their places; the others stay.
  UINTN next = 0;
  for (UINTN i = 0; i < Priority.shown.count; ++i) {
    const uint16_t entry = Priority.shown.entries[i];
    merged.Get()[i] = IsShownOption(entry) && next < reorder.size() ? reorder[next++] : entry;
  }
  std::copy(reorder.begin(), reorder.end(), rows.entries);
  Free(Priority.dragged);
  Priority.dragged = {merged.Release(), Priority.shown.count, Priority.shown.bytes};
  return true;
}

void StoreDashboardBootOrder() {
  if (Priority.dragged.entries == nullptr) return;
  UINT8* cache = nullptr;
  UINTN size = 0;
  if (!EFI_ERROR(FindVariableCacheEntry(u"BootOrder", EFI_GLOBAL_VARIABLE, &cache, &size)) && cache != nullptr &&
      size == Priority.dragged.bytes) {
    std::memcpy(cache, Priority.dragged.entries, size);
  }
  DropDashboardBootOrder();
}

void DropDashboardBootOrder() { Free(Priority.dragged); }

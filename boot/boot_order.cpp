// The stored orders: rebuilt from the options at every POST so that they
// list every option once, the active ones first.
#include <algorithm>

#include "boot/bootoptions.h"
#include "boot/legacy_order.h"
#include "engine/engine.h"
#include "engine/variables.h"

namespace {

constexpr UINT32 kOrderAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr UINT32 kCountAttributes = EFI_VARIABLE_BOOTSERVICE_ACCESS;
constexpr UINT32 kBootOrderCacheIndex = 7;
constexpr UINT32 kLegacyDevOrderCacheIndex = 8;
constexpr UINT32 kDriverOrderCacheIndex = 23;

bool Holds(std::span<const UINT16> list, UINT16 number) { return std::ranges::find(list, number) != list.end(); }

const BootOptionRecord* FindIn(std::span<const BootOptionRecord> options, UINT16 number) {
  auto found = std::ranges::find(options, number, &BootOptionRecord::OptionNumber);
  return found == options.end() ? nullptr : &*found;
}

void WriteVariable(const CHAR16* name, const EFI_GUID& guid, UINT32 attributes, UINTN size, const void* data) {
  // The orders are rewritten at every POST; a failed write leaves the
  // previous one, which the next POST repairs.
  IgnoreStatus(EngineServices.RuntimeServices->SetVariable(name, &guid, attributes, size, const_cast<void*>(data)));
}

void WriteCount(const CHAR16* name, const EFI_GUID& guid, UINT16 count) {
  WriteVariable(name, guid, kCountAttributes, sizeof(count), &count);
}

// Reads the stored order, builds the new one and writes it.
void RewriteOrder(const CHAR16* name, const OptionArray& options, bool driver) {
  UINTN storedSize = 0;
  PoolPtr<UINT16> stored(static_cast<UINT16*>(GetVariableAlloc(name, EFI_GLOBAL_VARIABLE, nullptr, &storedSize)));
  const std::span<const UINT16> storedList(stored.Get(), stored ? storedSize / sizeof(UINT16) : 0);
  PoolPtr<UINT16> order = AllocateZeroed<UINT16>(options.Count());
  if (!order && options.Count() != 0) return;
  const UINTN count = BuildStoredOrder(options.Records(), storedList, static_cast<bool>(stored),
                                       std::span<UINT16>(order.Get(), options.Count()));
  if (kHideHiddenOptionsSwitch) MoveHiddenOptionsLast(driver, order.Get(), count);
  WriteVariable(name, EFI_GLOBAL_VARIABLE, kOrderAttributes, count * sizeof(UINT16), order.Get());
}

}  // namespace

UINTN BuildStoredOrder(std::span<const BootOptionRecord> options, std::span<const UINT16> stored, bool haveStored,
                       std::span<UINT16> out) {
  UINTN count = 0;
  auto append = [&](UINT16 number) {
    if (count < out.size() && !Holds(out.first(count), number)) out[count++] = number;
  };
  for (UINT16 number : stored) {
    const BootOptionRecord* option = FindIn(options, number);
    if (option != nullptr && option->IsActive()) append(number);
  }
  for (const BootOptionRecord& option : options) {
    if (option.IsActive() && (!haveStored || !Holds(stored, option.OptionNumber))) append(option.OptionNumber);
  }
  for (const BootOptionRecord& option : options) {
    if (!option.IsActive()) append(option.OptionNumber);
  }
  return count;
}

void MoveHiddenOptionsLast(bool driver, UINT16* order, UINTN count) {
  auto hidden = [driver](UINT16 number) {
    const BootOptionRecord* option = driver ? FindDriverOption(number) : FindBootOption(number);
    return option != nullptr && option->IsHidden();
  };
  for (UINTN i = 0; i + 1 < count; ++i) {
    if (!hidden(order[i])) continue;
    for (UINTN j = i + 1; j < count; ++j) {
      if (hidden(order[j])) continue;
      std::swap(order[i], order[j]);
      break;
    }
  }
}

void RebuildBootOrder() {
  RewriteOrder(u"BootOrder", BootOptions.Boot, false);
  // Without a legacy BIOS the rebuild has nothing to do; its status says so.
  IgnoreStatus(RebuildLegacyDevOrder());
  RefreshCachedVariable(kBootOrderCacheIndex);
  RefreshCachedVariable(kLegacyDevOrderCacheIndex);
  WriteCount(u"BootManager", kBootManagerVariableGuid, static_cast<UINT16>(BootOptions.Boot.Count()));
  WriteCount(u"BootNowCount", kBootNowCountVariableGuid, GetBootListEntryCount());
}

void RebuildDriverOrder() {
  RewriteOrder(u"DriverOrder", BootOptions.Driver, true);
  WriteCount(u"DriverManager", kDriverManagerVariableGuid, static_cast<UINT16>(BootOptions.Driver.Count()));
  RefreshCachedVariable(kDriverOrderCacheIndex);
}

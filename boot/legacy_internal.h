// What the files of the legacy order share; not for other callers.
#pragma once

#include <optional>

#include "boot/bbs_table.h"
#include "boot/bootoptions.h"
#include "boot/legacy_groups.h"
#include "platform/owned.h"

// A variable read whole into a pool block.
struct StoredValue {
  PoolPtr<UINT8> Data;
  UINTN Size = 0;
  UINT32 Attributes = 0;
  ByteSpan Bytes() const { return {Data.Get(), Data ? Size : 0}; }
  std::span<UINT8> Mutable() { return {Data.Get(), Data ? Size : 0}; }
};
StoredValue ReadStoredValue(const CHAR16* name, const EFI_GUID& guid);

// The BBS device type of a legacy option's first node.
UINT16 LegacyOptionDeviceType(const BootOptionRecord& option);
bool LegacyOptionMatchesGroup(const BootOptionRecord& option, UINT32 groupType, EFI_HANDLE device);
// A device with no path, or one that "DisabledDevs" lists, stays disabled.
bool IsLegacyDeviceListedDisabled(EFI_HANDLE device);
void NameLegacyDevice(const BbsTableView& bbs, UINTN index, LegacyDeviceEntry& device);

// The option's group in a "LegacyDevOrder" value, or nothing.
std::optional<LegacyGroupView> OptionGroup(ByteSpan value, const BootOptionRecord& option);

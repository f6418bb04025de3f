// The legacy (BBS) device order: the "LegacyDevOrder" groups of the legacy
// boot options, rebuilt with "BootOrder" and turned into BBS priorities
// just before a legacy boot. Every function answers the Legacy BIOS
// lookup's status when there is no Legacy BIOS.
#pragma once

#include "boot/bootoptions.h"

inline constexpr EFI_GUID kLegacyDevOrderVariableGuid = {
    0xA56074DB, 0x65FE, 0x45F7, {0xBD, 0x21, 0x2D, 0x2B, 0xDD, 0x8E, 0x96, 0x52}};

// Layout of one group of "LegacyDevOrder": UINT32 device type, UINT16 length
// (covering itself and the entries), then the UINT16 entries.
inline constexpr UINTN kLegacyGroupLengthOffset = 4;
inline constexpr UINTN kLegacyGroupEntriesOffset = 6;

EFI_STATUS LocateLegacyBios();
EFI_STATUS RebuildLegacyDevOrder();
// The BBS priorities for booting `option`, then the legacy options of
// `entries` (the rest of "BootOrder", or none).
EFI_STATUS PrepareBbsPriorities(const BootOptionRecord& option, const UINT16* entries, UINTN count);
// Device `position` of a legacy option first, then the others in order.
EFI_STATUS PrioritizeBbsEntry(const BootOptionRecord& option, UINT16 position, bool unused);
// Boots a BBS device path through the Legacy BIOS.
EFI_STATUS LegacyBootDevicePath(ByteSpan path);
const CHAR16* GetLegacyOptionDisplayName(const BootOptionRecord& option);

// The legacy option whose device order the BBS priority page shows and
// edits, by option number.
struct LegacyGroupSelection {
  bool Selected;
  UINT16 OptionNumber;
};
extern constinit LegacyGroupSelection CurrentLegacyGroup;
// The record of the current group; null when none is selected or its
// option is gone.
BootOptionRecord* CurrentGroupOption();
// Makes the n-th legacy option (array order) the current group.
void SelectLegacyGroup(UINT16 n);

// What a save asks of the boot manager (boot/): the edited boot and driver
// orders of the variable cache become the options' active bits and the
// stored orders. The boot manager defines these; the engine only calls them.
#pragma once

#include "engine/variables.h"
#include "platform/bytes.h"
#include "platform/uefi/base.h"

// `edited` is the cached order: option numbers, with the kind's disabled
// marker in place of each option that the user switched off; an entry that
// the cached value is too short to hold counts as the marker. When the
// stored order differs from the one about to be written, `onOrderChange`
// runs first (it may be NULL). The result is the first failed write of a
// value that changed.
EFI_STATUS SaveBootOrderFromCache(ByteSpan edited, void (*onOrderChange)());
EFI_STATUS SaveDriverOrderFromCache(ByteSpan edited, void (*onOrderChange)());

// The legacy part of a save: the cached "LegacyDevOrder" groups become the
// stored legacy order and the disabled-devices list. The entry takes the new
// cached value.
EFI_STATUS SaveLegacyDevOrderFromCache(VariableCacheEntry& entry, void (*onOrderChange)());

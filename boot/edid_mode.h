// The display's native resolution from its EDID, and the graphics mode that
// best matches it (pure functions, for the tests and the fuzzer).
#pragma once

#include <optional>
#include <span>

#include "platform/bytes.h"

struct DisplaySize {
  UINT32 Width;
  UINT32 Height;
  bool operator==(const DisplaySize&) const = default;
};

// The size of the first detailed timing when the EDID says it is the
// preferred, native one; nothing for a block under 128 bytes.
std::optional<DisplaySize> NativeSizeFromEdid(ByteSpan edid);
// The last mode of exactly the native size, else the last of its aspect
// ratio, else the last 1024 x 768 mode; without a native size only the
// last. Nothing when no mode qualifies.
std::optional<UINTN> ChooseNativeMode(std::span<const DisplaySize> modes, std::optional<DisplaySize> native);

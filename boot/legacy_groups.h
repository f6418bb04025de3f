// The groups of a "LegacyDevOrder" value and the packed paths of
// "DisabledDevs", read and edited in place. Pure functions of the bytes;
// the fuzzers drive them. A group counts only when it is whole: a length
// of at least 2 that ends inside the value.
#pragma once

#include <optional>
#include <span>

#include "platform/bytes.h"

// Entries whose high byte is not 0 stand for disabled devices; the low byte
// is the BBS table index.
inline constexpr UINT16 kLegacyEntryDisabledBits = 0xFF00;
inline constexpr UINT16 kLegacyEntryIndexBits = 0x00FF;
inline constexpr UINT32 kLegacyTypeTaken = 0xFF;
inline constexpr UINT32 kLegacyTypeEmbeddedNetwork = 6;

inline bool LegacyEntryDisabled(UINT16 entry) { return (entry & kLegacyEntryDisabledBits) != 0; }

struct LegacyGroupView {
  UINTN Offset;
  UINT32 DeviceType;
  UINT16 Length;
  UINTN EntryCount() const { return (Length - sizeof(UINT16)) / sizeof(UINT16); }
  UINTN Bytes() const { return sizeof(UINT32) + Length; }
  UINTN EntryOffset(UINTN k) const { return Offset + sizeof(UINT32) + sizeof(UINT16) + k * sizeof(UINT16); }
};

// The whole group that starts at `offset`, or nothing.
std::optional<LegacyGroupView> LegacyGroupAt(ByteSpan value, UINTN offset);
// The group after `group`, or nothing at the end or at a damaged group.
std::optional<LegacyGroupView> NextLegacyGroup(ByteSpan value, const LegacyGroupView& group);
// Whether the value is nothing but whole groups.
bool LegacyGroupsAreWhole(ByteSpan value);

UINT16 LegacyGroupEntry(ByteSpan value, const LegacyGroupView& group, UINTN k);
void SetLegacyGroupEntry(std::span<UINT8> value, const LegacyGroupView& group, UINTN k, UINT16 entry);

// Moves the disabled entries behind the enabled ones: from the front, each
// disabled entry changes places with the next enabled entry after it.
void MoveDisabledEntriesLast(std::span<UINT8> value, const LegacyGroupView& group);

// The next packed device path of a "DisabledDevs" value from `*cursor` on,
// end node included, with the cursor moved past it; nothing at the end or
// at a path that does not end inside the value.
std::optional<ByteSpan> NextPackedDevicePath(ByteSpan value, UINTN* cursor);

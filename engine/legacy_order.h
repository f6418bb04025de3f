// The groups of "LegacyDevOrder": UINT32 device type, UINT16 length that
// counts itself and the entries, then the UINT16 entries. A group whose
// length is 0 or runs past the value ends the walk, so a damaged value is
// read only as far as it holds whole groups.
#pragma once

#include <span>

#include "platform/uefi/base.h"

inline constexpr UINTN kLegacyGroupTypeBytes = 4;
inline constexpr UINTN kLegacyGroupHeadBytes = 6;

// Calls `visit(offset, length)` for each whole group; the group occupies
// length + 4 bytes from offset.
template <typename Visit>
void ForEachLegacyGroup(std::span<const UINT8> value, Visit visit) {
  UINTN at = 0;
  while (at + kLegacyGroupHeadBytes <= value.size()) {
    const UINT16 length = static_cast<UINT16>(value[at + 4] | (value[at + 5] << 8));
    if (length < sizeof(UINT16) || length >= value.size() || length > value.size() - at - kLegacyGroupTypeBytes) {
      return;
    }
    visit(at, static_cast<UINTN>(length));
    at += kLegacyGroupTypeBytes + length;
  }
}

// Lets `edit` change each UINT16 entry of every whole group.
template <typename Edit>
void ForEachLegacyGroupEntry(std::span<UINT8> value, Edit edit) {
  ForEachLegacyGroup(std::span<const UINT8>(value), [&](UINTN at, UINTN length) {
    const UINTN entries = (length - sizeof(UINT16)) / sizeof(UINT16);
    for (UINTN k = 0; k < entries; ++k) {
      UINT8* slot = value.data() + at + kLegacyGroupHeadBytes + k * sizeof(UINT16);
      UINT16 device = static_cast<UINT16>(slot[0] | (slot[1] << 8));
      edit(device);
      slot[0] = static_cast<UINT8>(device & 0xFF);
      slot[1] = static_cast<UINT8>(device >> 8);
    }
  });
}

// The groups of `defaults` in the group order of `stored`: for each stored
// group the first default group of the same device type, for hard disks
// (type 2) also of the same USB kind as `sameKind` (stored group offset,
// default group offset) tells. Stored groups without a match are skipped;
// the result holds only the default groups it copied, so it never claims
// more than the defaults gave. Empty when a default group is damaged or
// nothing matched.
inline constexpr UINT32 kLegacyHardDiskType = 2;
template <typename SameKind>
std::span<UINT8> ReorderLegacyGroups(std::span<const UINT8> stored, std::span<const UINT8> defaults,
                                     std::span<UINT8> out, SameKind sameKind) {
  bool damaged = false;
  UINTN whole = 0;
  ForEachLegacyGroup(defaults, [&](UINTN at, UINTN length) { whole = at + kLegacyGroupTypeBytes + length; });
  if (whole != defaults.size()) damaged = true;
  UINTN used = 0;
  ForEachLegacyGroup(stored, [&](UINTN at, UINTN) {
    if (damaged) return;
    const UINT32 type = stored[at] | (stored[at + 1] << 8) | (stored[at + 2] << 16) | (UINT32{stored[at + 3]} << 24);
    bool copied = false;
    ForEachLegacyGroup(defaults, [&](UINTN d, UINTN length) {
      const UINT32 kind =
          defaults[d] | (defaults[d + 1] << 8) | (defaults[d + 2] << 16) | (UINT32{defaults[d + 3]} << 24);
      if (copied || kind != type || (type == kLegacyHardDiskType && !sameKind(at, d))) return;
      const UINTN bytes = kLegacyGroupTypeBytes + length;
      if (used + bytes > out.size()) return;
      __builtin_memcpy(out.data() + used, defaults.data() + d, bytes);
      used += bytes;
      copied = true;
    });
  });
  return damaged ? std::span<UINT8>() : out.first(used);
}

// Reads arbitrary bytes as a "LegacyDevOrder" value and, from the same
// bytes, as a "DisabledDevs" list: every group or path given lies inside
// the bytes, the edits keep each group's entries in place, and the walks
// end.
#include <cstdlib>
#include <vector>

#include "boot/legacy_groups.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
  std::vector<UINT8> value(data, data + size);
  const bool whole = LegacyGroupsAreWhole(value);
  UINTN end = 0;
  for (auto group = LegacyGroupAt(value, 0); group; group = NextLegacyGroup(value, *group)) {
    if (group->Offset + group->Bytes() > size || group->Length < 2) std::abort();
    UINTN disabled = 0;
    for (UINTN k = 0; k < group->EntryCount(); ++k) disabled += LegacyEntryDisabled(LegacyGroupEntry(value, *group, k));
    MoveDisabledEntriesLast(value, *group);
    UINTN after = 0;
    for (UINTN k = 0; k < group->EntryCount(); ++k) after += LegacyEntryDisabled(LegacyGroupEntry(value, *group, k));
    if (after != disabled) std::abort();
    end = group->Offset + group->Bytes();
  }
  if (whole != (end == size)) std::abort();
  UINTN cursor = 0;
  UINTN walked = 0;
  while (const auto path = NextPackedDevicePath(ByteSpan(data, size), &cursor)) {
    if (path->data() < data || path->data() + path->size() > data + size || path->size() < 4) std::abort();
    walked += path->size();
  }
  if (walked > size) std::abort();
  return 0;
}

#include "update/update_index.h"

#include "update/netclient.h"

namespace {

// A new UCS-2 copy of an ASCII text, each byte widened.
PoolPtr<CHAR16> WidenToPool(std::string_view text) {
  PoolPtr<CHAR16> wide = AllocateZeroed<CHAR16>(text.size() + 1);
  if (!wide) return wide;
  for (size_t i = 0; i < text.size(); ++i) wide.Get()[i] = static_cast<UINT8>(text[i]);
  return wide;
}

bool SplitIndexPath(const IndexRelease& release, IndexEntry& entry) {
  entry.ROMPath = WidenToPool(release.Directory);
  entry.Name = WidenToPool(release.Name);
  return entry.ROMPath && entry.Name;
}

void CopyNumbers(const IndexRelease& release, IndexEntry& entry) {
  entry.Version = release.Version;
  entry.Year = release.Year;
  entry.Month = release.Month;
  entry.Day = release.Day;
}

void ListNoRelease(HTTPInstance& instance) {
  instance.IndexCount = 0;
  instance.Index = IndexEntries{};
  instance.Index[0].Version = kEmptyIndexVersion;
}

}  // namespace

EFI_STATUS AnalyzeIdx(HTTPInstance& instance, ByteSpan text) {
  const IndexListing listing = ParseIndexText(text);
  IndexEntries entries;
  CopyNumbers(listing.Releases[0], entries[0]);
  for (UINT8 i = 0; i < listing.Count; ++i) {
    CopyNumbers(listing.Releases[i], entries[i]);
    if (!SplitIndexPath(listing.Releases[i], entries[i])) {
      ListNoRelease(instance);
      return EFI_OUT_OF_RESOURCES;
    }
  }
  instance.Index = std::move(entries);
  instance.IndexCount = listing.Count;
  return EFI_SUCCESS;
}

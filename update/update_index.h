// The update index: the text file on the update server that lists the
// firmware releases for this board. ParseIndexText reads the text into views
// of it; AnalyzeIdx turns those into the IndexEntry records the internet
// update compares and downloads from.
#pragma once

#include <array>
#include <string_view>

#include "platform/bytes.h"
#include "platform/owned.h"

inline constexpr UINTN kIndexEntryLimit = 20;

// Entry 0's version when the index lists no release: the texts "40" and "24"
// read as one number.
inline constexpr UINT64 kEmptyIndexVersion = 4024;

// Release years are kept as the year less 2000, in one byte.
inline constexpr UINT64 kReleaseYearBias = 48;  // (year + 48) mod 256 == year - 2000

struct IndexEntry {
  const CHAR16* Module_name = nullptr;  // the index does not name modules
  PoolPtr<CHAR16> Name;                 // file name of the release
  UINT64 Version = 0;
  UINT16 Year = 0;  // year - 2000
  UINT8 Month = 0;
  UINT8 Day = 0;
  PoolPtr<CHAR16> ROMPath;  // directory of the release file on the server
};

using IndexEntries = std::array<IndexEntry, kIndexEntryLimit>;

// One complete release of the text: its date, version and path, the strings
// pointing into the text.
struct IndexRelease {
  UINT64 Version = 0;
  UINT16 Year = 0;
  UINT8 Month = 0;
  UINT8 Day = 0;
  std::string_view Directory;
  std::string_view Name;
};

// The releases in the order of the text, except that entry 0 carries the
// version, name and directory of the newest one. Only releases whose three
// values were all read are listed; with none, entry 0 holds only
// kEmptyIndexVersion.
struct IndexListing {
  std::array<IndexRelease, kIndexEntryLimit> Releases{};
  UINT8 Count = 0;
};

IndexListing ParseIndexText(ByteSpan text);

struct HTTPInstance;

// Parses the index text into the instance's entries and count. Fails only
// when the names cannot be allocated; the instance then lists no release.
[[nodiscard]] EFI_STATUS AnalyzeIdx(HTTPInstance& instance, ByteSpan text);

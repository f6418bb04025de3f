// Reading the index text. Each release is three tagged values, in order:
//   <version>       decimal number, such as 0607 for 06.07
//   <release-date>  day/month/year
//   <path>          server path of the release file, '\' or '/' separated
// Each value is the rest of its tag's line; lines end with CR LF, or LF, or
// the end of the text. Anything else in the text is ignored.
#include <algorithm>
#include <optional>

#include "update/update_index.h"

namespace {

constexpr std::string_view kVersionTag = "<version>";
constexpr std::string_view kDateTag = "<release-date>";
constexpr std::string_view kPathTag = "<path>";
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kSeparators = "\\/";
constexpr char kDateSeparator = '/';

// The value that follows a tag at `tag`: blanks skipped, up to the line's end.
std::string_view ValueAfter(std::string_view text, size_t tag, std::string_view tagName) {
  std::string_view rest = text.substr(tag + tagName.size());
  rest = rest.substr(std::min(rest.find_first_not_of(kBlanks), rest.size()));
  return rest.substr(0, rest.find('\n'));
}

std::string_view DropCarriageReturn(std::string_view value) {
  if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
  return value;
}

// The number that the value starts with (0 without digits), or nothing when
// it does not fit 64 bits.
std::optional<UINT64> LeadingDecimal(std::string_view value) {
  UINT64 number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    const auto digit = static_cast<UINT64>(c - '0');
    if (number > (UINT64_MAX - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  return number;
}

UINT64 DateField(std::string_view value) { return LeadingDecimal(value).value_or(0); }

// day/month/year; a missing separator leaves the fields after it 0. The date
// ends at the first character that is neither a digit nor a separator, so
// that the '/' of a closing tag on the same line is not taken for one.
void ParseReleaseDate(std::string_view line, IndexRelease& release) {
  const std::string_view value = line.substr(0, line.find_first_not_of("0123456789/"));
  const size_t daySlash = value.find(kDateSeparator);
  if (daySlash == std::string_view::npos) return;
  release.Day = static_cast<UINT8>(DateField(value.substr(0, daySlash)));
  const size_t monthSlash = value.find(kDateSeparator, daySlash + 1);
  if (monthSlash == std::string_view::npos) return;
  release.Month = static_cast<UINT8>(DateField(value.substr(daySlash + 1, monthSlash - daySlash - 1)));
  const UINT64 year = DateField(value.substr(monthSlash + 1));
  release.Year = static_cast<UINT8>(year + kReleaseYearBias);
}

bool HasControlCharacter(std::string_view text) {
  return std::ranges::any_of(text, [](char c) { return static_cast<UINT8>(c) < 0x20 || c == 0x7F; });
}

// The path runs from its first separator; its last separator divides the
// directory from the file name. A line without a separator or without a file
// name holds no path, nor does one with a control character: a NUL would cut
// the names short once they are strings.
bool GetPath(std::string_view value, IndexRelease& release) {
  const size_t first = value.find_first_of(kSeparators);
  if (first == std::string_view::npos) return false;
  const std::string_view path = DropCarriageReturn(value.substr(first));
  if (HasControlCharacter(path)) return false;
  const size_t last = path.find_last_of(kSeparators);
  release.Directory = path.substr(0, last);
  release.Name = path.substr(last + 1);
  return !release.Name.empty();
}

// Reads the release whose "<version>" tag is at `version`. Returns where the
// next search starts, or nothing when a tag is missing and the text is done.
std::optional<size_t> ReadRelease(std::string_view text, size_t version, IndexRelease& release, bool& complete) {
  const std::optional<UINT64> number = LeadingDecimal(ValueAfter(text, version, kVersionTag));
  const size_t date = text.find(kDateTag, version);
  if (date == std::string_view::npos) return std::nullopt;
  ParseReleaseDate(ValueAfter(text, date, kDateTag), release);
  const size_t path = text.find(kPathTag, date);
  if (path == std::string_view::npos) return std::nullopt;
  complete = number.has_value() && GetPath(ValueAfter(text, path, kPathTag), release);
  release.Version = number.value_or(0);
  return path;
}

void PromoteIfNewer(IndexListing& listing, const IndexRelease& release) {
  IndexRelease& newest = listing.Releases[0];
  if (release.Version <= newest.Version) return;
  newest.Version = release.Version;
  newest.Directory = release.Directory;
  newest.Name = release.Name;
}

}  // namespace

IndexListing ParseIndexText(ByteSpan bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  IndexListing listing;
  listing.Releases[0].Version = kEmptyIndexVersion;
  size_t from = 0;
  while (listing.Count < kIndexEntryLimit) {
    const size_t version = text.find(kVersionTag, from);
    if (version == std::string_view::npos) break;
    IndexRelease release;
    bool complete = false;
    const std::optional<size_t> next = ReadRelease(text, version, release, complete);
    if (!next) break;
    from = *next;
    if (!complete) continue;
    if (listing.Count == 0) {
      listing.Releases[0] = release;
    } else {
      listing.Releases[listing.Count] = release;
      PromoteIfNewer(listing, release);
    }
    ++listing.Count;
  }
  return listing;
}

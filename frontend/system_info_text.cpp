// The display texts of the board information items: model and version,
// processor, clocks, memory, temperatures, voltages and fans. Readings
// outside their safe range carry the warning colour.
#include <algorithm>
#include <cstring>

#include "build_settings.h"
#include "engine/format.h"
#include "frontend/board_caches.h"
#include "frontend/fan_variables.h"
#include "frontend/system_info.h"
#include "platform/board/firmware_version.h"
#include "platform/board/processor_name.h"
#include "platform/owned.h"

namespace {

// Every item text is a pool block of this many characters.
constexpr UINTN kItemChars = 81;
// Both colour codes are put in front of the text they colour, so their characters count against
// the item's block. kWarning is also passed to Append as the format itself, so it must not contain
// a percent sign.
constexpr const CHAR16* kWarning = u"\x1b[;42;m";
constexpr const CHAR16* kQuiet = u"\x1b[;37;m";
// Counts the terminator, so at most 31 characters of the version are kept.
constexpr UINTN kVersionChars = 32;
// A processor name this long is split into two lines at a blank.
constexpr UINTN kNameLineLimit = 37;
constexpr UINT32 kMillivoltsPerVolt = 1000;
constexpr UINT32 kRatioScale = 1000;
// Fan limits are stored in steps of 100 RPM; FanSpeed turns a step number into a speed.
constexpr UINT64 kRpmStep = 100;

// The numbers are the indices that GetSystemInfoValue switches on, so both sides must change
// together. kNone matches none of them there and therefore yields 0.
enum class Reading : UINT32 {
  kProcessorClock = 0,
  kReferenceClock = 1,
  kRatio = 2,
  kCoreVoltage = 3,
  kProcessorTemperature = 4,
  kBoardTemperature = 5,
  kMemoryClock = 7,
  kDramVoltage = 8,
  kMemorySize = 10,
  kRail12v = 11,
  kRail5v = 12,
  kRail3v3 = 13,
  kCpuFan = 14,
  kChassisFan = 15,
  kSpareFan = 19,
  kNone = 0xFFFF,  // reads 0
};

// Both ends belong to the safe range. Only Voltage uses the two as a range; other shapes take a
// single number from low.
struct Range {
  INT64 low;
  INT64 high;
};

// The status is dropped on purpose: a reading that can't be had is shown as 0.
UINT64 Value(Reading r) {
  UINT64 value = 0;
  IgnoreStatus(GetSystemInfoValue(static_cast<UINT32>(r), &value));
  return value;
}

// Builds one item's text by appending to a zeroed pool block. Test the object with operator bool
// before the first Append, because Append and Length read the block without checking for null.
class ItemText {
 public:
  ItemText() : text_(AllocateZeroed<CHAR16>(kItemChars)) {}
  explicit operator bool() const { return static_cast<bool>(text_); }
  template <typename... Args>
  void Append(const CHAR16* format, Args... args) {
    const UINTN used = Length();
    // With 5 characters already in place, the new text starts at offset 5 and has room for 76,
    // terminator included.
    FormatString(text_.Get() + used, kItemChars - used, format, args...);
  }
  // Stops at 80 at the latest, so Append has at least one character of room left and its size
  // never reaches zero.
  UINTN Length() const {
    UINTN n = 0;
    while (n + 1 < kItemChars && text_.Get()[n] != 0) ++n;
    return n;
  }
  // Hands the block to the caller, who must free it; without this call it is freed together with
  // the object.
  CHAR16* Release() { return text_.Release(); }
  CHAR16* Get() const { return text_.Get(); }

 private:
  PoolPtr<CHAR16> text_;
};

void Voltage(ItemText& t, INT64 millivolts, Range safe) {
  if (millivolts < safe.low || millivolts > safe.high) t.Append(kWarning);
  // The sign is printed apart from the digits because dividing would lose it for small values: -50
  // becomes "-" with 0 and 050, giving "-0.050 V", while 1215 gives "1.215 V".
  const UINT64 magnitude = static_cast<UINT64>(millivolts < 0 ? -millivolts : millivolts);
  t.Append(u"%s%d.%03d V", millivolts < 0 ? u"-" : u"", magnitude / kMillivoltsPerVolt, magnitude % kMillivoltsPerVolt);
}

void Temperature(ItemText& t, INT64 degrees, INT64 warnFrom) {
  // The limit itself already warns: with 85, a reading of 84 stays plain and 85 is coloured.
  if (degrees >= warnFrom) t.Append(kWarning);
  t.Append(u"%d\u00B0C", degrees);
}

// "36x", "36.25x": the fraction without its trailing zeros.
void Ratio(ItemText& t, UINT64 thousandths) {
  UINT64 fraction = thousandths % kRatioScale;
  // A zero fraction has to leave here, since the loop below would divide 0 by 10 without end.
  if (fraction == 0) {
    t.Append(u"%dx", thousandths / kRatioScale);
    return;
  }
  // The digit count shrinks together with the fraction and later serves as the zero-padded width.
  // 36250 leaves 25 with 2 digits, "36.25x"; 36050 leaves 5 with 2 digits, so the zero after the
  // point survives as "36.05x".
  UINTN digits = 3;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --digits;
  }
  t.Append(u"%d.%0*dx", thousandths / kRatioScale, digits, fraction);
}

void FanSpeed(ItemText& t, UINT64 rpm, UINT8 limitSetting) {
  if (rpm == 0) {
    t.Append(u"%sN/A", kQuiet);
    return;
  }
  // Setting 0 gives exactly one step and means that no limit is set. Setting 5 gives 600, so 600
  // RPM is coloured and 601 is not.
  const UINT64 limit = (UINT64{limitSetting} + 1) * kRpmStep;
  if (limit != kRpmStep && rpm <= limit) t.Append(kWarning);
  t.Append(u"%d RPM", rpm);
}

// Copies at most 31 bytes and always terminates. With null data the bytes before the terminator
// stay as they were, so the caller passes a zeroed array.
void BoundedAscii(const void* data, UINTN size, char (&into)[kVersionChars]) {
  const UINTN n = std::min(size, kVersionChars - 1);
  if (data != nullptr) std::memcpy(into, data, n);
  into[n] = 0;
}

void ModelLine(ItemText& t) {
  char version[kVersionChars] = {};
  auto* records = LocateProtocolInterface<FIRMWARE_VERSION_PROTOCOL>(FIRMWARE_VERSION_PROTOCOL_GUID);
  void* data = nullptr;
  UINTN size = 0;
  // If the protocol or the record can't be had, version stays empty and the line still shows the
  // board model.
  if (records != nullptr && !EFI_ERROR(records->GetRecord(kFirmwareVersionTextRecord, &data, &size))) {
    BoundedAscii(data, size, version);
  }
  t.Append(u"%a    BIOS Ver. %a", kBoardModelText, version);
}

void ProcessorName(ItemText& t) {
  auto* names = LocateProtocolInterface<PROCESSOR_NAME_PROTOCOL>(PROCESSOR_NAME_PROTOCOL_GUID);
  ProcessorNameRecord* record = nullptr;
  // A single blank stands in for a name that can't be read, so the item still gets a text.
  if (names == nullptr || EFI_ERROR(names->GetRecord(names, 0, &record)) || record == nullptr ||
      record->Name == nullptr) {
    t.Append(u" ");
    return;
  }
  t.Append(u"%a", record->Name);
  const UINTN length = t.Length();
  if (length <= kNameLineLimit) return;
  // Searches backwards from index 37, which exists because the text is longer than that, for the
  // last blank that keeps the first line within 37 characters. With blanks at 30 and 40 the break
  // falls at 30. The blank is overwritten, so the length stays the same; a name without a blank in
  // reach remains on one line.
  for (UINTN i = kNameLineLimit + 1; i-- > 0;) {
    if (t.Get()[i] == u' ') {
      t.Get()[i] = u'\n';
      return;
    }
  }
}

// A view of the cache's bytes that owns nothing, so it must not outlive the cache.
struct Caches {
  std::span<UINT8> fans;
};

UINT8 LimitSetting(const Caches& c, UINTN fan) {
  // The fan number must be a valid index of kFanBase; the table below passes 0 or 1. A cache too
  // short to hold the byte counts as setting 0, which means no limit.
  const UINTN at = fan_bytes::kFanBase[fan] + fan_bytes::kSpeedLowLimit;
  return at < c.fans.size() ? c.fans[at] : 0;
}

enum class Shape { kModel, kName, kMhz, kTenthsMhz, kRatio, kVolts, kDegrees, kMemory, kMegabytes, kFan };

// One item: its shape, the reading it shows, and the safe range (for a
// temperature the low end is where the warning starts; for a fan, the fan).
struct ItemRow {
  INT32 item;
  Shape shape;
  Reading reading = Reading::kNone;
  Range safe = {};
};

// Leaves only the upper end in force: with 1630 as the high end, 1630 is plain and 1631 is
// coloured.
constexpr INT64 kNoLowLimit = -0x7FFFFFFF;
// Item numbers are searched for, not used as indices, so gaps such as 18 to 20 are allowed and
// yield no text. Item 11 has no reading and a range of 0 to 0, so it shows "0.000 V" without the
// warning colour.
constexpr ItemRow kItems[] = {
    {0, Shape::kModel},
    {1, Shape::kName},
    {2, Shape::kMhz, Reading::kProcessorClock},
    {3, Shape::kTenthsMhz, Reading::kReferenceClock},
    {4, Shape::kRatio, Reading::kRatio},
    {5, Shape::kVolts, Reading::kCoreVoltage, {kNoLowLimit, 1630}},
    {6, Shape::kDegrees, Reading::kProcessorTemperature, {85, 0}},
    {7, Shape::kDegrees, Reading::kBoardTemperature, {60, 0}},
    {8, Shape::kMemory},
    {9, Shape::kMhz, Reading::kMemoryClock},
    {10, Shape::kVolts, Reading::kDramVoltage, {kNoLowLimit, 2000}},
    {11, Shape::kVolts, Reading::kNone, {0, 0}},
    {12, Shape::kMegabytes, Reading::kMemorySize},
    {13, Shape::kVolts, Reading::kRail3v3, {2970, 3630}},
    {14, Shape::kVolts, Reading::kRail5v, {4500, 5500}},
    {15, Shape::kVolts, Reading::kRail12v, {10800, 13200}},
    {16, Shape::kFan, Reading::kCpuFan, {0, 0}},
    {17, Shape::kFan, Reading::kChassisFan, {1, 0}},
    {21, Shape::kFan, Reading::kSpareFan, {0, 0}},
};

void Compose(ItemText& t, const ItemRow& row, const Caches& c, UINT64& raw) {
  const UINT64 value = Value(row.reading);
  switch (row.shape) {
    case Shape::kModel:
      return ModelLine(t);
    case Shape::kName:
      return ProcessorName(t);
    case Shape::kMhz:
      return t.Append(u"%d MHz", value);
    case Shape::kTenthsMhz:
      // The clock comes in tenths of a megahertz: 998 prints as "99.8 MHz".
      return t.Append(u"%d.%d MHz", value / 10, value % 10);
    case Shape::kRatio:
      return Ratio(t, value);
    case Shape::kVolts:
      // The cast brings back the sign of negative readings, which travel as unsigned 64-bit
      // values.
      return Voltage(t, static_cast<INT64>(value), row.safe);
    case Shape::kDegrees:
      return Temperature(t, static_cast<INT64>(value), row.safe.low);
    case Shape::kMemory:
      return t.Append(u"%d MB (DDR4 %dMHz)", Value(Reading::kMemorySize), Value(Reading::kMemoryClock));
    case Shape::kMegabytes:
      return t.Append(u"%d MB", value);
    case Shape::kFan:
      // Only fans report their number to the caller; for the other shapes raw keeps the caller's
      // 0.
      raw = value;
      return FanSpeed(t, value, LimitSetting(c, static_cast<UINTN>(row.safe.low)));
  }
}

}  // namespace

// Replaces *text with a newly composed text that the caller then owns. On entry *text must hold a
// block from the pool or null, because it is freed here. Each path returns EFI_SUCCESS, so the
// caller has to look at *text to learn whether there is one.
EFI_STATUS FormatSystemInfoItem(INT32 item, CHAR16** text, UINT64* raw) {
  if (text == nullptr) return EFI_SUCCESS;
  // Checked before anything is freed: without both caches the caller keeps the old text.
  if (!BoardCacheExists(kSetupVariableName, kBoardSetupGuid) || !BoardCacheExists(kFanSettingsName, kBoardSetupGuid)) {
    return EFI_SUCCESS;
  }
  const Caches caches{FindBoardCache(kFanSettingsName, kBoardSetupGuid)};
  FreePoolBlock(*text);
  *text = nullptr;
  const ItemRow* row = std::ranges::find(kItems, item, &ItemRow::item);
  ItemText composed;
  // An unknown item or a failed allocation leaves *text null and *raw untouched.
  if (row == std::end(kItems) || !composed) return EFI_SUCCESS;
  UINT64 reading = 0;
  Compose(composed, *row, caches, reading);
  if (raw != nullptr) *raw = reading;
  *text = composed.Release();
  return EFI_SUCCESS;
}

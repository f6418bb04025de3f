// A drive's name and size from its IDENTIFY data, and its port number from
// the channel and device that the drive reports.
#include "engine/format.h"
#include "frontend/sata_ports.h"
#include "platform/bytes.h"

namespace {

constexpr UINTN kIdentifyBytes = 512;
constexpr UINTN kModelWord = 27;
constexpr UINTN kModelWords = 20;
constexpr UINTN kCommandSetWord = 83;
constexpr UINT16 kLba48 = 1 << 10;
constexpr UINTN kLba48SectorsWord = 100;
constexpr UINTN kLba28SectorsWord = 60;
constexpr UINTN kSectorSizeInfoWord = 106;
constexpr UINT16 kSectorInfoValid = 1 << 14;
constexpr UINT16 kSectorInfoInvalid = 1 << 15;
constexpr UINT16 kLongSectors = 1 << 12;
constexpr UINTN kSectorWordsWord = 117;
constexpr UINT16 kAtapi = 1 << 15;
constexpr UINT64 kDefaultSectorBytes = 512;
constexpr UINT64 kGigabyte = 1000000000;
constexpr UINT64 kTenthGigabyte = 100000000;

constexpr UINT8 kIdeMode = 1;
constexpr UINT8 kSecondIdeFunction = 5;
constexpr UINT32 kIdePortsPerFunction = 4;
constexpr UINT32 kPorts = 4;
// The chipset's channel numbers against its connectors.
constexpr UINT32 kChipsetPortOfChannel[] = {1, 2, 5, 6, 3, 4, 7, 8};

UINT16 Word(std::span<const UINT8> id, UINTN word) { return ReadAt<UINT16>(id, 2 * word).value_or(0); }

UINT64 Words(std::span<const UINT8> id, UINTN word, UINTN count) {
  UINT64 value = 0;
  for (UINTN i = count; i-- > 0;) value = value << 16 | Word(id, word + i);
  return value;
}

void Model(std::span<const UINT8> id, char (&model)[2 * kModelWords + 1]) {
  for (UINTN i = 0; i < kModelWords; ++i) {
    const UINT16 w = Word(id, kModelWord + i);
    model[2 * i] = static_cast<char>(w >> 8);
    model[2 * i + 1] = static_cast<char>(w & 0xFF);
  }
  UINTN end = 2 * kModelWords;
  while (end > 0 && (model[end - 1] == ' ' || model[end - 1] == 0)) --end;
  model[end] = 0;
}

UINT64 SizeInBytes(std::span<const UINT8> id) {
  if ((Word(id, kCommandSetWord) & kLba48) == 0) return Words(id, kLba28SectorsWord, 2) * kDefaultSectorBytes;
  const UINT16 info = Word(id, kSectorSizeInfoWord);
  const bool longSectors =
      (info & kSectorInfoValid) != 0 && (info & kSectorInfoInvalid) == 0 && (info & kLongSectors) != 0;
  const UINT64 sectorBytes = longSectors ? 2 * Words(id, kSectorWordsWord, 2) : kDefaultSectorBytes;
  return Words(id, kLba48SectorsWord, 4) * sectorBytes;
}

}  // namespace

bool DescribeIdentifiedDrive(std::span<const UINT8> identify, CHAR16* text, UINTN chars) {
  if (identify.size() < kIdentifyBytes || text == nullptr) return false;
  char model[2 * kModelWords + 1] = {};
  Model(identify, model);
  if ((Word(identify, 0) & kAtapi) != 0) {
    FormatString(text, chars, u"%a ATAPI", model);
    return true;
  }
  const UINT64 size = SizeInBytes(identify);
  FormatString(text, chars, u"%a (%ld.%ldGB)", model, size / kGigabyte, size % kGigabyte / kTenthGigabyte);
  return true;
}

std::optional<UINT32> SataPortOfDrive(UINT8 subClass, bool chipset, UINT32 channel, UINT32 device, UINT8 function) {
  UINT32 port = channel;
  if (subClass == kIdeMode) {
    port = channel * 2 + device;
    if (port == 1 || port == 2) port = 3 - port;  // secondary master is the second connector
    if (function == kSecondIdeFunction) port += kIdePortsPerFunction;
  } else if (chipset) {
    if (channel >= std::size(kChipsetPortOfChannel)) return std::nullopt;
    port = kChipsetPortOfChannel[channel] - 1;
  }
  if (port >= kPorts) return std::nullopt;
  return port;
}

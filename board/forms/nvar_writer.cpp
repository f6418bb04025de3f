#include "board/forms/nvar_writer.h"

#include <algorithm>
#include <optional>

namespace {

constexpr UINT8 kSignature[] = {'N', 'V', 'A', 'R'};
constexpr UINTN kSizeOffset = 4;
constexpr UINTN kAttributesOffset = 9;
constexpr UINTN kHeaderSize = 10;
constexpr UINT8 kLastLink = 0xFF;  // each of the three link bytes
constexpr UINT8 kValid = 0x80;
constexpr UINT8 kExtendedHeader = 0x10;
constexpr UINT8 kAsciiName = 0x02;
constexpr UINT8 kChecksumPresent = 0x01;
// Extended attributes, checksum, then the UINT16 size of these four bytes.
constexpr UINT16 kExtendedSize = 4;
constexpr UINTN kMaximumRecord = 0xFFFE;  // 0xFFFF marks erased flash
constexpr UINTN kMaximumGuids = 256;

void Append(std::vector<UINT8>& to, std::span<const UINT8> bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

void PutU16(std::vector<UINT8>& to, UINTN at, UINT16 value) {
  to[at] = static_cast<UINT8>(value);
  to[at + 1] = static_cast<UINT8>(value >> 8);
}

// The sum covers the attributes, the size and everything behind the header;
// the checksum byte makes it 0.
UINT8 Checksum(const std::vector<UINT8>& record) {
  UINT8 sum = static_cast<UINT8>(record[kAttributesOffset] + record[kSizeOffset] + record[kSizeOffset + 1]);
  for (UINTN i = kHeaderSize; i < record.size(); ++i) sum = static_cast<UINT8>(sum + record[i]);
  return static_cast<UINT8>(-sum);
}

std::optional<std::vector<UINT8>> Record(const NvarVariable& variable, UINT8 guidIndex) {
  std::vector<UINT8> record(std::begin(kSignature), std::end(kSignature));
  record.insert(record.end(), {0, 0, kLastLink, kLastLink, kLastLink, kValid | kExtendedHeader | kAsciiName});
  record.push_back(guidIndex);
  Append(record, {reinterpret_cast<const UINT8*>(variable.name.data()), variable.name.size()});
  record.push_back(0);
  Append(record, variable.data);
  record.insert(record.end(), {kChecksumPresent, 0, 0, 0});
  if (record.size() > kMaximumRecord) return std::nullopt;
  PutU16(record, kSizeOffset, static_cast<UINT16>(record.size()));
  PutU16(record, record.size() - sizeof(UINT16), kExtendedSize);
  record[record.size() - kExtendedSize + 1] = Checksum(record);
  return record;
}

}  // namespace

std::vector<UINT8> BuildNvarStore(std::span<const NvarVariable> variables) {
  std::vector<EFI_GUID> guids;
  std::vector<UINT8> store;
  for (const NvarVariable& variable : variables) {
    auto known = std::ranges::find_if(guids, [&](const EFI_GUID& g) { return g == variable.guid; });
    if (known == guids.end()) {
      if (guids.size() == kMaximumGuids) return {};
      guids.push_back(variable.guid);
      known = guids.end() - 1;
    }
    auto record = Record(variable, static_cast<UINT8>(known - guids.begin()));
    if (!record) return {};
    Append(store, *record);
  }
  // Index 0 takes the last 16 bytes: the table grows down from the end.
  for (auto guid = guids.rbegin(); guid != guids.rend(); ++guid) {
    Append(store, {reinterpret_cast<const UINT8*>(&*guid), sizeof(EFI_GUID)});
  }
  return store;
}

#include "tests/host/engine/nvar_builder.h"

#include <algorithm>

namespace {

void Put16(std::vector<UINT8>& out, UINTN at, UINT16 value) {
  out[at] = static_cast<UINT8>(value);
  out[at + 1] = static_cast<UINT8>(value >> 8);
}

void PutLink(std::vector<UINT8>& out, UINTN at, UINT32 link) {
  for (int i = 0; i < 3; ++i) out[at + 6 + i] = static_cast<UINT8>(link >> (8 * i));
}

void Finish(std::vector<UINT8>& record, UINT8 attributes, bool checksum, bool bad) {
  if (checksum) {
    record.insert(record.end(), {0x01, 0, 0, 0});  // extended attributes, checksum slot, size
  }
  Put16(record, 4, static_cast<UINT16>(record.size()));
  record[9] = attributes;
  if (checksum) {
    Put16(record, record.size() - 2, 4);
    UINT8 sum = static_cast<UINT8>(attributes + record[4] + record[5]);
    for (UINTN i = 10; i < record.size(); ++i) sum = static_cast<UINT8>(sum + record[i]);
    record[record.size() - 3] = static_cast<UINT8>(-sum + (bad ? 1 : 0));
  }
}

}  // namespace

UINT8 NvarBuilder::GuidIndex(const EFI_GUID& guid) {
  auto it = std::ranges::find_if(guids_, [&](const EFI_GUID& g) { return g == guid; });
  if (it != guids_.end()) return static_cast<UINT8>(it - guids_.begin());
  guids_.push_back(guid);
  return static_cast<UINT8>(guids_.size() - 1);
}

UINTN NvarBuilder::Add(std::u16string_view name, const EFI_GUID& guid, std::vector<UINT8> data, Options options) {
  std::vector<UINT8> record = {'N', 'V', 'A', 'R', 0, 0, 0xFF, 0xFF, 0xFF, 0};
  UINT8 attributes = 0x80;
  if (options.inlineGuid) {
    attributes |= 0x04;
    const auto* g = reinterpret_cast<const UINT8*>(&guid);
    record.insert(record.end(), g, g + sizeof(EFI_GUID));
  } else {
    record.push_back(GuidIndex(guid));
  }
  if (options.ascii) attributes |= 0x02;
  for (CHAR16 c : name) {
    record.push_back(static_cast<UINT8>(c));
    if (!options.ascii) record.push_back(static_cast<UINT8>(c >> 8));
  }
  record.push_back(0);
  if (!options.ascii) record.push_back(0);
  record.insert(record.end(), data.begin(), data.end());
  if (options.checksum) attributes |= 0x10;
  Finish(record, attributes, options.checksum, options.badChecksum);
  const UINTN at = bytes_.size();
  bytes_.insert(bytes_.end(), record.begin(), record.end());
  return at;
}

UINTN NvarBuilder::Update(UINTN previous, std::vector<UINT8> data) {
  std::vector<UINT8> record = {'N', 'V', 'A', 'R', 0, 0, 0xFF, 0xFF, 0xFF, 0};
  record.insert(record.end(), data.begin(), data.end());
  Finish(record, 0x80 | 0x08, false, false);
  const UINTN at = bytes_.size();
  bytes_.insert(bytes_.end(), record.begin(), record.end());
  PutLink(bytes_, previous, static_cast<UINT32>(at - previous));
  return at;
}

std::vector<UINT8> NvarBuilder::Build() const {
  std::vector<UINT8> out = bytes_;
  for (UINTN i = guids_.size(); i-- > 0;) {
    const auto* g = reinterpret_cast<const UINT8*>(&guids_[i]);
    out.insert(out.end(), g, g + sizeof(EFI_GUID));
  }
  return out;
}

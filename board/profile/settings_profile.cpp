// Building and checking the board's settings profile.
#include "board/profile/settings_profile.h"

#include <cstring>

#include "platform/bytes.h"

namespace settings_profile {

namespace {

// Four bytes at a time, little-endian, the tail zero-padded.
UINT32 Sum(std::span<const UINT8> bytes) {
  UINT32 sum = 0;
  for (UINTN i = 0; i < bytes.size(); i += 4) {
    UINT32 word = 0;
    std::memcpy(&word, bytes.data() + i, std::min<UINTN>(4, bytes.size() - i));
    sum += word;
  }
  return sum;
}

}  // namespace

std::vector<UINT8> Build(const Machine& machine, std::span<const UINT8> setup) {
  const Header header{kMagic,         kVersion, machine.board, machine.cpu_family, static_cast<UINT32>(setup.size()),
                      0U - Sum(setup)};
  std::vector<UINT8> file(sizeof(header) + setup.size());
  std::memcpy(file.data(), &header, sizeof(header));
  if (!setup.empty()) std::memcpy(file.data() + sizeof(header), setup.data(), setup.size());
  return file;
}

Parsed Parse(std::span<const UINT8> file, const Machine& machine, UINTN setup_size) {
  constexpr Parsed kDamaged{Verdict::kDamaged, {}};
  ByteReader reader(file);
  const std::optional<Header> header = reader.Read<Header>();
  if (!header || header->magic != kMagic || header->version != kVersion) return kDamaged;
  const std::optional<ByteSpan> setup = reader.Take(header->setup_size);
  if (!setup || !reader.AtEnd() || static_cast<UINT32>(Sum(*setup) + header->checksum) != 0) return kDamaged;
  if (header->board != machine.board || setup->size() != setup_size) return {Verdict::kOtherPlatform, {}};
  if (header->cpu_family != machine.cpu_family) return {Verdict::kOtherCpu, {}};
  return {Verdict::kLoaded, *setup};
}

}  // namespace settings_profile

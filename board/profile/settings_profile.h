// The board's settings profile: the bytes of "Setup" behind a small header
// that names the board and the processor family and carries a checksum, so
// that a damaged file or one made on another machine is refused before
// anything is applied. Parsing is pure, apart from the code that applies it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/uefi/base.h"

namespace settings_profile {

inline constexpr UINT32 kMagic = 0x4650534E;  // "NSPF"
inline constexpr UINT16 kVersion = 1;

struct Header {
  UINT32 magic;
  UINT16 version;
  UINT16 board;       // the board's model number
  UINT32 cpu_family;  // CPUID leaf 1 EAX without the stepping
  UINT32 setup_size;  // the bytes of "Setup" that follow
  UINT32 checksum;    // of those bytes: they and it sum to 0 modulo 2^32
};
static_assert(sizeof(Header) == 20);
static_assert(offsetof(Header, board) == 6 && offsetof(Header, setup_size) == 12 && offsetof(Header, checksum) == 16);

// The board and processor a profile must match.
struct Machine {
  UINT16 board;
  UINT32 cpu_family;
};

// What a load answers, as the profile page expects it.
enum class Verdict : INTN { kLoaded = 0, kDamaged = -1, kOtherPlatform = -2, kOtherCpu = -3 };

struct Parsed {
  Verdict verdict;
  std::span<const UINT8> setup;  // within the file's bytes; empty unless loaded
};

std::vector<UINT8> Build(const Machine& machine, std::span<const UINT8> setup);
Parsed Parse(std::span<const UINT8> file, const Machine& machine, UINTN setup_size);

}  // namespace settings_profile

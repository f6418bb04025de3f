// Huffman tables of a baseline JPEG, expanded from their DHT form (sixteen
// code counts, then the symbols) into canonical codes as T.81 assigns them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gfx/decode/jpeg_bits.h"
#include "gfx/decode/span_reader.h"

namespace gfx {

inline constexpr uint32_t kHuffmanMaxCodeLength = 16;
inline constexpr uint32_t kHuffmanMaxSymbols = 256;

struct HuffmanTable {
  // For each code length: the largest code of that length (-1 for none) and
  // the index of its first symbol less its first code.
  std::array<int32_t, kHuffmanMaxCodeLength + 1> maxCode{};
  std::array<int32_t, kHuffmanMaxCodeLength + 1> symbolBase{};
  std::array<uint8_t, kHuffmanMaxSymbols> symbols{};
  bool present = false;
};

// Reads one table (counts and symbols) from `dht`. False for more than 256
// codes, for counts that overflow the code space, or for a short segment.
bool BuildHuffmanTable(HuffmanTable& table, SpanReader& dht);

// The next symbol. A code that matches nothing within sixteen bits is
// corrupt data and reads as 0, which ends the block; nothing only when the
// data runs out.
std::optional<uint8_t> DecodeHuffmanSymbol(const HuffmanTable& table, JpegBitReader& bits);

}  // namespace gfx

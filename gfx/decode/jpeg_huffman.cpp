/*
 * BuildHuffmanTable gives each code length one range of consecutive codes, and DecodeHuffmanSymbol
 * adds bits until the code falls into the range of its length.
 */
#include "gfx/decode/jpeg_huffman.h"

namespace gfx {

bool BuildHuffmanTable(HuffmanTable& table, SpanReader& dht) {
  auto counts = dht.Take(kHuffmanMaxCodeLength);
  if (!counts) return false;
  uint32_t total = 0;
  for (uint8_t count : *counts) total += count;
  if (total > kHuffmanMaxSymbols) return false;
  auto symbols = dht.Take(total);
  if (!symbols) return false;

  int32_t code = 0;
  int32_t index = 0;
  for (uint32_t length = 1; length <= kHuffmanMaxCodeLength; ++length) {
    const int32_t count = (*counts)[length - 1];
    // With two codes of length 2 and one of length 3, the latter starts at code 4 with symbol
    // index 2, so its base is -2 and code 4 finds symbol 2.
    table.symbolBase[length] = index - code;
    code += count;
    // Codes of a length must fit in that many bits.
    if (code > (1 << length)) return false;
    table.maxCode[length] = count == 0 ? -1 : code - 1;
    index += count;
    code <<= 1;
  }
  for (uint32_t i = 0; i < total; ++i) table.symbols[i] = (*symbols)[i];
  table.present = true;
  return true;
}

std::optional<uint8_t> DecodeHuffmanSymbol(const HuffmanTable& table, JpegBitReader& bits) {
  int32_t code = 0;
  for (uint32_t length = 1; length <= kHuffmanMaxCodeLength; ++length) {
    auto bit = bits.Bit();
    if (!bit) return std::nullopt;
    code = code << 1 | static_cast<int32_t>(*bit);
    if (code <= table.maxCode[length]) return table.symbols[table.symbolBase[length] + code];
  }
  // For a DC size this means a difference of zero.
  return 0;
}

}  // namespace gfx

#include "update/inflate_huffman.h"

namespace {

constexpr UINT16 kFastLengthShift = 9;

UINT32 ReverseBits(UINT32 code, INT32 length) {
  UINT32 reversed = 0;
  for (INT32 i = 0; i < length; ++i) {
    reversed = (reversed << 1) | (code & 1);
    code >>= 1;
  }
  return reversed;
}

// Fills the direct lookup from the canonical codes: a code of length L
// occupies every slot whose low L bits are the code, read as the stream
// delivers it (first bit lowest).
void FillFastLookup(HuffmanTable& table, std::span<const UINT16> lengths) {
  table.fast.fill(0);
  std::array<UINT32, kMaxCodeBits + 1> nextCode{};
  UINT32 code = 0;
  for (INT32 length = 1; length <= kMaxCodeBits; ++length) {
    code = (code + (length > 1 ? table.count[length - 1] : 0)) << 1;
    nextCode[length] = code;
  }
  for (UINTN symbol = 0; symbol < lengths.size(); ++symbol) {
    const INT32 length = lengths[symbol];
    if (length == 0 || length > kFastCodeBits) continue;
    const auto entry = static_cast<UINT16>((length << kFastLengthShift) | symbol);
    for (UINT32 slot = ReverseBits(nextCode[length]++, length); slot < table.fast.size(); slot += 1u << length) {
      table.fast[slot] = entry;
    }
  }
}

}  // namespace

INT32 DeflateBuildHuffman(HuffmanTable& table, std::span<const UINT16> lengths) {
  table.count.fill(0);
  for (UINT16 length : lengths) ++table.count[length];
  if (table.count[0] == lengths.size()) {
    table.fast.fill(0);
    return 0;
  }
  INT32 left = 1;
  for (INT32 length = 1; length <= kMaxCodeBits; ++length) {
    left = 2 * left - table.count[length];
    if (left < 0) return left;
  }
  std::array<UINT16, kMaxCodeBits + 1> offset{};
  for (INT32 length = 1; length < kMaxCodeBits; ++length) {
    offset[length + 1] = static_cast<UINT16>(offset[length] + table.count[length]);
  }
  for (UINTN symbol = 0; symbol < lengths.size(); ++symbol) {
    if (lengths[symbol] != 0) table.symbol[offset[lengths[symbol]]++] = static_cast<UINT16>(symbol);
  }
  FillFastLookup(table, lengths);
  return left;
}

// Walks the code one bit at a time: the first code of each length and the
// number of codes of that length say whether the bits read so far are a code.
INT32 DeflateDecodeSlow(DeflateState& state, const HuffmanTable& table) {
  INT32 code = 0;
  INT32 first = 0;
  INT32 index = 0;
  for (INT32 length = 1; length <= kMaxCodeBits; ++length) {
    auto bit = DeflateGetBits(state, 1);
    if (!bit) return kSymbolInputEnded;
    code |= static_cast<INT32>(*bit);
    const INT32 count = table.count[length];
    if (code - count < first) return table.symbol[index + (code - first)];
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  return kSymbolNoMatch;
}

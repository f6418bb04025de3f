// Canonical Huffman codes of a DEFLATE block. A table keeps the number of
// codes of each length and the symbols in code order, from which any code can
// be decoded, and a direct lookup for the short codes that make up nearly all
// of a stream.
#pragma once

#include <array>
#include <span>

#include "update/inflate_state.h"

inline constexpr INT32 kMaxCodeBits = 15;
inline constexpr UINTN kMaxLiteralSymbols = 288;  // the fixed code defines 286 and 287
inline constexpr INT32 kFastCodeBits = 10;

struct HuffmanTable {
  std::array<UINT16, kMaxCodeBits + 1> count;
  std::array<UINT16, kMaxLiteralSymbols> symbol;
  // Indexed by the next kFastCodeBits input bits: the symbol in the low bits
  // and the code length above them, or 0 when the code is longer.
  std::array<UINT16, UINTN{1} << kFastCodeBits> fast;
};

// Result of decoding one symbol when it is not a symbol.
inline constexpr INT32 kSymbolNoMatch = -1;
inline constexpr INT32 kSymbolInputEnded = -2;

// Builds the table for `lengths` (one code length per symbol, at most
// kMaxLiteralSymbols). Returns 0 for a complete code or for no codes at all,
// a positive number for an incomplete code and a negative one for an
// over-subscribed code, whose table must not be used.
INT32 DeflateBuildHuffman(HuffmanTable& table, std::span<const UINT16> lengths);

INT32 DeflateDecodeSlow(DeflateState& state, const HuffmanTable& table);

// The next symbol, kSymbolNoMatch or kSymbolInputEnded.
inline INT32 DeflateDecodeSymbol(DeflateState& state, const HuffmanTable& table) {
  if (state.bitCount < kMaxCodeBits) DeflateRefill(state);
  constexpr UINT64 kFastMask = (UINT64{1} << kFastCodeBits) - 1;
  constexpr UINT16 kSymbolBits = 9;
  const UINT16 entry = table.fast[state.bitBuffer & kFastMask];
  const INT32 length = entry >> kSymbolBits;
  if (length != 0 && length <= state.bitCount) {
    DeflateDropBits(state, length);
    return entry & ((1u << kSymbolBits) - 1);
  }
  return DeflateDecodeSlow(state, table);
}

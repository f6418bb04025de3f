// The decoder's per-call state and its bit reader. Bits are taken least
// significant first, as RFC 1951 packs them; the buffer is topped up a byte
// at a time so that a Huffman code never has to wait for more than one refill.
#pragma once

#include <optional>

#include "platform/bytes.h"

struct DeflateState {
  UINT8* output = nullptr;  // null: only count
  UINT64 capacity = 0;
  UINT64 count = 0;
  ByteReader input;
  UINT64 bitBuffer = 0;
  INT32 bitCount = 0;
};

// The most bits the buffer may hold before a refill: one more byte must fit.
inline constexpr INT32 kBitBufferRefillLimit = 56;

inline void DeflateRefill(DeflateState& state) {
  while (state.bitCount <= kBitBufferRefillLimit) {
    auto byte = state.input.Read<UINT8>();
    if (!byte) return;
    state.bitBuffer |= UINT64{*byte} << state.bitCount;
    state.bitCount += 8;
  }
}

inline void DeflateDropBits(DeflateState& state, INT32 n) {
  state.bitBuffer >>= n;
  state.bitCount -= n;
}

// The next n bits (n <= 16), or nothing when the input ends first.
inline std::optional<UINT32> DeflateGetBits(DeflateState& state, INT32 n) {
  if (state.bitCount < n) {
    DeflateRefill(state);
    if (state.bitCount < n) return std::nullopt;
  }
  const auto bits = static_cast<UINT32>(state.bitBuffer & ((UINT64{1} << n) - 1));
  DeflateDropBits(state, n);
  return bits;
}

// Bytes of the input that the decoder has really used: whole bytes read ahead
// into the bit buffer go back.
inline UINT64 DeflateInputUsed(const DeflateState& state) {
  return state.input.Offset() - static_cast<UINT64>(state.bitCount / 8);
}

#include "update/inflate_blocks.h"

namespace {

constexpr INT32 kEndOfBlock = 256;
constexpr INT32 kFirstLengthSymbol = 257;
constexpr INT32 kLengthSymbols = 29;

// Base values and extra bits of the length and distance symbols (RFC 1951,
// section 3.2.5).
constexpr UINT16 kLengthBase[kLengthSymbols] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr UINT8 kLengthExtra[kLengthSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr UINTN kDistanceSymbols = 30;
constexpr UINT16 kDistanceBase[kDistanceSymbols] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr UINT8 kDistanceExtra[kDistanceSymbols] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

InflateResult PutLiteral(DeflateState& state, INT32 symbol) {
  if (state.output != nullptr) {
    if (state.count == state.capacity) return InflateResult::OutputFull;
    state.output[state.count] = static_cast<UINT8>(symbol);
  }
  ++state.count;
  return InflateResult::Done;
}

// Copies forward one byte at a time: a distance shorter than the length
// repeats the bytes that the copy itself has just written.
InflateResult CopyMatch(DeflateState& state, UINT32 length, UINT32 distance) {
  if (distance > state.count) return InflateResult::DistanceTooFar;
  if (state.output != nullptr) {
    if (state.capacity - state.count < length) return InflateResult::OutputFull;
    UINT8* to = state.output + state.count;
    const UINT8* from = to - distance;
    for (UINT32 i = 0; i < length; ++i) to[i] = from[i];
  }
  state.count += length;
  return InflateResult::Done;
}

InflateResult DecodeMatch(DeflateState& state, INT32 symbol, const HuffmanTable& distances) {
  const INT32 lengthIndex = symbol - kFirstLengthSymbol;
  if (lengthIndex >= kLengthSymbols) return InflateResult::BadSymbol;
  auto lengthExtra = DeflateGetBits(state, kLengthExtra[lengthIndex]);
  if (!lengthExtra) return InflateResult::InputEnded;
  const INT32 distanceSymbol = DeflateDecodeSymbol(state, distances);
  if (distanceSymbol < 0) return SymbolFailure(distanceSymbol);
  // A distance table holds at most 30 symbols, so every decoded one is valid.
  auto distanceExtra = DeflateGetBits(state, kDistanceExtra[distanceSymbol]);
  if (!distanceExtra) return InflateResult::InputEnded;
  return CopyMatch(state, kLengthBase[lengthIndex] + *lengthExtra, kDistanceBase[distanceSymbol] + *distanceExtra);
}

}  // namespace

InflateResult DeflateInflateCodes(DeflateState& state, const HuffmanTable& literals, const HuffmanTable& distances) {
  for (;;) {
    const INT32 symbol = DeflateDecodeSymbol(state, literals);
    if (symbol < 0) return SymbolFailure(symbol);
    if (symbol == kEndOfBlock) return InflateResult::Done;
    const InflateResult step = symbol < kEndOfBlock ? PutLiteral(state, symbol) : DecodeMatch(state, symbol, distances);
    if (step != InflateResult::Done) return step;
  }
}

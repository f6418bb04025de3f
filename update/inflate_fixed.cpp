#include "update/inflate_blocks.h"

namespace {

constexpr UINTN kFixedLiteralSymbols = 288;
constexpr UINTN kFixedDistanceSymbols = 30;
constexpr UINT16 kFixedDistanceLength = 5;

// The fixed code's literal/length lengths, by range of symbols.
struct LengthRun {
  UINTN end;
  UINT16 length;
};
constexpr LengthRun kFixedLiteralRuns[] = {{144, 8}, {256, 9}, {280, 7}, {288, 8}};

// Built on the first fixed block and kept: every fixed block uses the same
// codes, and a stream may hold thousands of small ones.
struct FixedCodes {
  HuffmanTable literals;
  HuffmanTable distances;
  bool built;
};
constinit FixedCodes fixedCodes{};

void BuildFixedCodes() {
  std::array<UINT16, kFixedLiteralSymbols> lengths{};
  UINTN symbol = 0;
  for (const LengthRun& run : kFixedLiteralRuns) {
    for (; symbol < run.end; ++symbol) lengths[symbol] = run.length;
  }
  // Both codes are fixed by the format and known to be well formed.
  (void)DeflateBuildHuffman(fixedCodes.literals, lengths);
  std::array<UINT16, kFixedDistanceSymbols> distanceLengths{};
  distanceLengths.fill(kFixedDistanceLength);
  (void)DeflateBuildHuffman(fixedCodes.distances, distanceLengths);
  fixedCodes.built = true;
}

}  // namespace

InflateResult DeflateFixedBlock(DeflateState& state) {
  if (!fixedCodes.built) BuildFixedCodes();
  return DeflateInflateCodes(state, fixedCodes.literals, fixedCodes.distances);
}

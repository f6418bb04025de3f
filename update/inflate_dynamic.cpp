#include "update/inflate_blocks.h"

namespace {

constexpr UINT32 kLiteralCountBase = 257;
constexpr UINT32 kDistanceCountBase = 1;
constexpr UINT32 kLengthCodeCountBase = 4;
constexpr UINT32 kMaxLiteralCodes = 286;
constexpr UINT32 kMaxDistanceCodes = 30;
constexpr UINTN kLengthCodeSymbols = 19;
constexpr INT32 kLengthCodeLengthBits = 3;

// The order in which a dynamic block sends the code lengths of its
// code-length code (RFC 1951, section 3.2.7).
constexpr UINT8 kLengthCodeOrder[kLengthCodeSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                        11, 4,  12, 3, 13, 2, 14, 1, 15};

// The code-length code's symbols from 16 on repeat: 16 the previous length,
// 17 and 18 a zero, each for a base count plus some extra bits.
constexpr INT32 kRepeatPrevious = 16;

struct RepeatRule {
  INT32 extraBits;
  UINT32 base;
};
constexpr RepeatRule kRepeatRules[] = {{2, 3}, {3, 3}, {7, 11}};

struct BlockCounts {
  UINT32 literals;
  UINT32 distances;
  UINT32 lengthCodes;
};

using CodeLengths = std::array<UINT16, kMaxLiteralCodes + kMaxDistanceCodes>;

InflateResult ReadCounts(DeflateState& state, BlockCounts& counts) {
  auto literals = DeflateGetBits(state, 5);
  auto distances = DeflateGetBits(state, 5);
  auto lengthCodes = DeflateGetBits(state, 4);
  if (!literals || !distances || !lengthCodes) return InflateResult::InputEnded;
  counts = {*literals + kLiteralCountBase, *distances + kDistanceCountBase, *lengthCodes + kLengthCodeCountBase};
  if (counts.literals > kMaxLiteralCodes || counts.distances > kMaxDistanceCodes) {
    return InflateResult::TooManyLengths;
  }
  return InflateResult::Done;
}

InflateResult ReadLengthCode(DeflateState& state, UINT32 count, HuffmanTable& lengthCode) {
  std::array<UINT16, kLengthCodeSymbols> lengths{};
  for (UINT32 i = 0; i < count; ++i) {
    auto length = DeflateGetBits(state, kLengthCodeLengthBits);
    if (!length) return InflateResult::InputEnded;
    lengths[kLengthCodeOrder[i]] = static_cast<UINT16>(*length);
  }
  return DeflateBuildHuffman(lengthCode, lengths) == 0 ? InflateResult::Done : InflateResult::BadLengthCode;
}

// Expands one repeat symbol at `index`; advances `index` past the run.
InflateResult ExpandRepeat(DeflateState& state, INT32 symbol, std::span<UINT16> lengths, UINT32& index) {
  if (symbol == kRepeatPrevious && index == 0) return InflateResult::RepeatWithoutLength;
  const RepeatRule& rule = kRepeatRules[symbol - kRepeatPrevious];
  auto extra = DeflateGetBits(state, rule.extraBits);
  if (!extra) return InflateResult::InputEnded;
  const UINT32 run = rule.base + *extra;
  if (run > lengths.size() - index) return InflateResult::RepeatTooLong;
  const UINT16 value = symbol == kRepeatPrevious ? lengths[index - 1] : 0;
  for (UINT32 i = 0; i < run; ++i) lengths[index++] = value;
  return InflateResult::Done;
}

InflateResult ReadCodeLengths(DeflateState& state, const HuffmanTable& lengthCode, std::span<UINT16> lengths) {
  UINT32 index = 0;
  while (index < lengths.size()) {
    const INT32 symbol = DeflateDecodeSymbol(state, lengthCode);
    if (symbol < 0) return SymbolFailure(symbol);
    if (symbol < kRepeatPrevious) {
      lengths[index++] = static_cast<UINT16>(symbol);
      continue;
    }
    const InflateResult repeat = ExpandRepeat(state, symbol, lengths, index);
    if (repeat != InflateResult::Done) return repeat;
  }
  return InflateResult::Done;
}

// An incomplete code is accepted only when it has a single code: a stream
// with one distance (or one literal) has nothing to fill the rest with.
bool UsableCode(HuffmanTable& table, std::span<const UINT16> lengths) {
  const INT32 left = DeflateBuildHuffman(table, lengths);
  return left == 0 || (left > 0 && lengths.size() - table.count[0] == 1);
}

}  // namespace

InflateResult DeflateDynamicBlock(DeflateState& state) {
  BlockCounts counts{};
  if (InflateResult result = ReadCounts(state, counts); result != InflateResult::Done) return result;
  HuffmanTable lengthCode;
  if (InflateResult result = ReadLengthCode(state, counts.lengthCodes, lengthCode); result != InflateResult::Done) {
    return result;
  }
  CodeLengths lengths{};
  const std::span<UINT16> used(lengths.data(), counts.literals + counts.distances);
  if (InflateResult result = ReadCodeLengths(state, lengthCode, used); result != InflateResult::Done) return result;
  HuffmanTable literals;
  if (!UsableCode(literals, used.first(counts.literals))) return InflateResult::BadLiteralCode;
  HuffmanTable distances;
  if (!UsableCode(distances, used.subspan(counts.literals))) return InflateResult::BadDistanceCode;
  return DeflateInflateCodes(state, literals, distances);
}

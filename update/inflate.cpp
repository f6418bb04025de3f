#include "update/inflate.h"

#include "update/inflate_blocks.h"

namespace {

enum class BlockType : UINT8 { Stored = 0, Fixed = 1, Dynamic = 2 };

constexpr INT32 kBlockHeaderBits = 3;
constexpr UINT32 kLastBlockFlag = 1;

bool Ended(InflateResult result) { return result != InflateResult::Done; }

// Done and the errors report how far decoding got; the two "buffer ended"
// results leave the caller's lengths alone so that it can tell them apart.
bool ReportsLengths(InflateResult result) { return static_cast<INT32>(result) <= 0; }

InflateResult DecodeBlock(DeflateState& state, UINT32 type) {
  switch (static_cast<BlockType>(type)) {
    case BlockType::Stored:
      return DeflateStoredBlock(state);
    case BlockType::Fixed:
      return DeflateFixedBlock(state);
    case BlockType::Dynamic:
      return DeflateDynamicBlock(state);
  }
  return InflateResult::BadBlockType;
}

}  // namespace

InflateResult InflateRaw(UINT8* output, UINT64& outputLength, ByteSpan input, UINT64& inputUsed) {
  DeflateState state{.output = output, .capacity = outputLength, .input = ByteReader(input)};
  InflateResult result = InflateResult::Done;
  bool last = false;
  while (!last && !Ended(result)) {
    auto header = DeflateGetBits(state, kBlockHeaderBits);
    if (!header) {
      result = InflateResult::InputEnded;
      break;
    }
    last = (*header & kLastBlockFlag) != 0;
    result = DecodeBlock(state, *header >> 1);
  }
  if (ReportsLengths(result)) {
    outputLength = state.count;
    inputUsed = DeflateInputUsed(state);
  }
  return result;
}

// A stored block starts on a byte boundary with its length and the length's
// one's complement, then the bytes themselves.
InflateResult DeflateStoredBlock(DeflateState& state) {
  DeflateDropBits(state, state.bitCount % 8);
  // The bit buffer now holds only whole bytes read ahead; read them again.
  if (!state.input.Seek(DeflateInputUsed(state))) return InflateResult::InputEnded;
  state.bitBuffer = 0;
  state.bitCount = 0;
  auto length = state.input.Read<UINT16>();
  auto complement = state.input.Read<UINT16>();
  if (!length || !complement) return InflateResult::InputEnded;
  if (*length != static_cast<UINT16>(~*complement)) return InflateResult::StoredLengthMismatch;
  auto bytes = state.input.Take(*length);
  if (!bytes) return InflateResult::InputEnded;
  if (state.output != nullptr) {
    if (state.capacity - state.count < bytes->size()) return InflateResult::OutputFull;
    __builtin_memcpy(state.output + state.count, bytes->data(), bytes->size());
  }
  state.count += bytes->size();
  return InflateResult::Done;
}

// The three kinds of DEFLATE block, each decoded into the running state.
#pragma once

#include "update/inflate.h"
#include "update/inflate_huffman.h"

InflateResult DeflateStoredBlock(DeflateState& state);
InflateResult DeflateFixedBlock(DeflateState& state);
InflateResult DeflateDynamicBlock(DeflateState& state);

// Decodes literals and matches with the block's two codes up to its end code.
InflateResult DeflateInflateCodes(DeflateState& state, const HuffmanTable& literals, const HuffmanTable& distances);

// A symbol that did not decode, as the block's result.
inline InflateResult SymbolFailure(INT32 symbol) {
  return symbol == kSymbolInputEnded ? InflateResult::InputEnded : InflateResult::BadSymbol;
}

// Bounded steps over IFR bytes. Every walk over a forms package goes through
// these: an opcode whose length is under two bytes, or that runs past the
// package, ends the walk instead of looping or reading beyond it.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/ifr_opcodes.h"

// The opcode at the front of `bytes` (its own length only).
std::optional<ByteSpan> FrontOpcode(ByteSpan bytes);
// The length of the opcode at the front together with its whole scope, the
// closing END included.
std::optional<UINTN> LengthWithScope(ByteSpan bytes);

inline IfrOpcode KindOf(ByteSpan op) { return static_cast<IfrOpcode>(op[0]); }
inline bool HasScope(ByteSpan op) { return (op[1] & kIfrScopeBit) != 0; }

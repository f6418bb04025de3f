// The one check of a forms package before anything reads it: every opcode
// fits the package and is long enough for the fields that the engine
// reads, every scope is closed, and no END closes more than was opened.
// The parser and the form map trust only a package that passed.
#pragma once

#include "platform/bytes.h"

// The IFR behind the 4-byte header of a forms package, bounded by the
// package's own 24-bit length; empty for anything that is no forms package.
ByteSpan FormsPackageIfr(ByteSpan package);

// EFI_SUCCESS for a sound package; EFI_UNSUPPORTED for another package
// type; EFI_INVALID_PARAMETER for a malformed one.
EFI_STATUS ValidateFormsPackage(ByteSpan package);

// The least length of an opcode whose fields the engine reads (2 for the
// rest); a REF of 13 bytes, the question header alone, is a sound REF.
UINTN MinimumOpcodeLength(ByteSpan opcode);

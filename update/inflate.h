// Raw DEFLATE decoding (RFC 1951 stored, fixed and dynamic blocks, no zlib or
// gzip wrapper) from one memory buffer into another. The decoder allocates
// nothing: its tables live on the caller's stack, apart from the fixed-code
// tables, which are built on first use and kept for the life of the driver.
#pragma once

#include "platform/bytes.h"

// Positive codes say that a buffer ended first, negative ones that the
// stream is malformed. Callers that need a complete stream test for Done.
enum class InflateResult : INT32 {
  Done = 0,
  OutputFull = 1,
  InputEnded = 2,
  BadBlockType = -1,
  StoredLengthMismatch = -2,
  TooManyLengths = -3,
  BadLengthCode = -4,
  RepeatWithoutLength = -5,
  RepeatTooLong = -6,
  BadLiteralCode = -7,
  BadDistanceCode = -8,
  BadSymbol = -9,
  DistanceTooFar = -10,
};

// Decodes `input` into `output`. With a null `output` nothing is written and
// only the length of the decoded data is counted. On entry `outputLength` is
// the output's capacity. When the result is Done or negative, `outputLength`
// becomes the bytes produced and `inputUsed` the bytes consumed; on OutputFull
// and InputEnded both are left as they were.
InflateResult InflateRaw(UINT8* output, UINT64& outputLength, ByteSpan input, UINT64& inputUsed);

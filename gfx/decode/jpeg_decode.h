// Decodes the entropy-coded data of an accepted baseline JPEG: Huffman
// decoding, dequantisation, inverse DCT and colour conversion, MCU by MCU.
// Both the Blt converter and the kit's decoder run this one core.
#pragma once

#include "gfx/decode/jpeg_stream.h"
#include "gfx/decode/picture.h"

namespace gfx {

// Width and height rounded up to whole 16 x 16 MCUs: the picture that the
// decoder produces before it is cut to its real size.
constexpr uint32_t JpegPaddedSize(uint32_t size) { return (size + 15) / 16 * 16; }

// Writes every MCU of the picture into `target`, which drops what lies
// outside it. False when the data is corrupt beyond decoding (a run past
// the last coefficient, a DC difference of more than 11 bits) or ends
// before the last MCU.
bool DecodeJpegImage(const JpegStream& stream, const PixelTarget& target);

// The kit's decode: a JFIF file into an opaque picture.
bool DecodeJfif(Bytes file, DecodedPicture& picture);

}  // namespace gfx

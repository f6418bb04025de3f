// PNG pictures through libpng, from a span of bytes into an unpremultiplied
// BGRA picture. libpng reads only through a callback bounded by the span,
// and its errors come back as false.
#pragma once

#include "gfx/decode/picture.h"
#include "gfx/decode/span_reader.h"

namespace gfx {

bool HasPngSignature(Bytes file);
bool DecodePng(Bytes file, DecodedPicture& picture);

}  // namespace gfx

// The decoded pictures of image packages, kept once per image id.
#pragma once

#include <cstdint>

#include "gfx/bitmap.h"
#include "platform/uefi/base.h"

// Image `id` of the image package `pack` (with id 0, the picture in the
// firmware-volume file named by `pack`), decoded on first use and kept; the
// placeholder picture, or null, when it cannot be read.
const gfx::Bitmap* LoadImageByIdCached(const EFI_GUID& pack, uint16_t id);

// Pictures handed over as raw pixels in memory (the input panel's picture),
// kept under a 16-byte key. Each store under a key replaces the bitmap kept
// there, so a key belongs to one layer at a time; the layer borrows it.
#pragma once

#include <cstdint>

#include "gfx/bitmap.h"
#include "platform/uefi/base.h"

// A new bitmap of width x height, filled from `pixels` when `size` covers
// width x height x 4 bytes (else transparent), kept under `key`. Null for
// no pixels, no size, a size that is not positive or no memory: the layer
// then shows no picture. Blt pixels carry no alpha, so they are opaque.
const gfx::Bitmap* StoreMemoryImage(const void* pixels, UINTN size, int32_t width, int32_t height, const EFI_GUID& key);
// Frees every kept bitmap; no layer may show one any more.
void ReleaseMemoryImages();

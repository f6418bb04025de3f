// Converters from BMP and baseline JPEG files to Blt buffers for the
// graphics output: the POST logo, the sign-on picture and other pictures
// drawn straight to the screen. With a null buffer the converter allocates
// one from boot-services pool and the caller frees it; otherwise the
// caller's buffer is used when it is large enough. A file that cannot be
// decoded gives EFI_UNSUPPORTED and no buffer.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/graphics_output.h"

// Rows top to bottom, width x height pixels.
EFI_STATUS ConvertBmpToBlt(const void* image, UINTN imageSize, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** bltBuffer,
                           UINTN* bltSize, UINTN* height, UINTN* width);

// The decoder works on whole 16 x 16 blocks, so the buffer must hold the
// picture padded to them. A width that is a multiple of 16 keeps the padded
// buffer (the rows below the height are decoded padding); any other width
// is compacted in place to width x height, and the size says so. On
// success the row width equals the width.
EFI_STATUS ConvertJpegToBlt(const void* image, UINTN imageSize, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** bltBuffer,
                            UINTN* bltSize, UINTN* height, UINTN* width, UINTN* rowWidth);

// The firmware image inside a file handed to the flash driver. The driver
// is given a pointer only, so the capsule header says how long the file is
// and the image's volumes must then fill the code flash exactly.
#pragma once

#include <expected>

#include "platform/bytes.h"

enum class FlashRefusal : UINT32 {
  NotAnImage = 1,
  OtherModel,
  EraseFailed,
  WriteFailed,
  ReadBackDiffers,
};

// The image of exactly kCodeFlashSize bytes, or why the file is not one.
std::expected<ByteSpan, FlashRefusal> FlashImageInFile(const void* file);

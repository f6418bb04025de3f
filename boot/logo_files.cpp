// The pictures of the firmware volumes for the POST screens: a file's raw
// section read from the first volume that has it, and a picture scaled to
// another size.
#include <algorithm>

#include "engine/firmware_services.h"
#include "platform/services.h"
#include "platform/uefi/firmware_volume2.h"
#include "textui/boot_upcalls.h"

EFI_STATUS ReadFirmwareVolumeFile(const EFI_GUID& file, void** buffer, UINTN* size, UINTN handleCount,
                                  EFI_HANDLE* handles) {
  EFI_STATUS status = EFI_NOT_FOUND;
  for (UINTN i = 0; buffer != nullptr && size != nullptr && i < handleCount; ++i) {
    void* interface = nullptr;
    if (EFI_ERROR(BootServices().HandleProtocol(handles[i], &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, &interface))) {
      continue;
    }
    const auto* volume = static_cast<const EFI_FIRMWARE_VOLUME2_PROTOCOL*>(interface);
    *buffer = nullptr;
    *size = 0;
    UINT32 authentication = 0;
    status = volume->ReadSection(volume, &file, EFI_SECTION_RAW, 0, buffer, size, &authentication);
    if (!EFI_ERROR(status)) break;
    *buffer = nullptr;
  }
  if (handles != nullptr) IgnoreStatus(BootServices().FreePool(handles));
  return status;
}

namespace {

// Fixed point with 16 fraction bits: the weights of the two neighbours.
constexpr UINT64 kOne = 1u << 16;

UINT8 Blend(UINT8 a, UINT8 b, UINT64 weight) { return static_cast<UINT8>((a * (kOne - weight) + b * weight) >> 16); }

EFI_GRAPHICS_OUTPUT_BLT_PIXEL Mix(EFI_GRAPHICS_OUTPUT_BLT_PIXEL a, EFI_GRAPHICS_OUTPUT_BLT_PIXEL b, UINT64 weight) {
  return {.Blue = Blend(a.Blue, b.Blue, weight),
          .Green = Blend(a.Green, b.Green, weight),
          .Red = Blend(a.Red, b.Red, weight),
          .Reserved = 0};
}

// Where destination index `at` falls in the source, as a whole index and a
// weight towards the next one; the last source pixel is never passed.
void SourcePoint(UINTN at, UINTN source, UINTN destination, UINTN& whole, UINT64& weight) {
  const UINT64 position = destination > 1 ? at * (source - 1) * kOne / (destination - 1) : 0;
  whole = static_cast<UINTN>(position >> 16);
  weight = position & (kOne - 1);
  if (whole + 1 >= source) {
    whole = source - 1;
    weight = 0;
  }
}

}  // namespace

void ScaleImageBilinear(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* source, UINTN sourceWidth, UINTN sourceHeight,
                        EFI_GRAPHICS_OUTPUT_BLT_PIXEL* destination, UINTN destinationWidth, UINTN destinationHeight) {
  if (source == nullptr || destination == nullptr || sourceWidth == 0 || sourceHeight == 0) return;
  for (UINTN y = 0; y < destinationHeight; ++y) {
    UINTN row = 0;
    UINT64 down = 0;
    SourcePoint(y, sourceHeight, destinationHeight, row, down);
    const UINTN below = std::min(row + 1, sourceHeight - 1);
    for (UINTN x = 0; x < destinationWidth; ++x) {
      UINTN column = 0;
      UINT64 across = 0;
      SourcePoint(x, sourceWidth, destinationWidth, column, across);
      const UINTN right = std::min(column + 1, sourceWidth - 1);
      const auto at = [&](UINTN r, UINTN c) { return source[r * sourceWidth + c]; };
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL top = Mix(at(row, column), at(row, right), across);
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL bottom = Mix(at(below, column), at(below, right), across);
      destination[y * destinationWidth + x] = Mix(top, bottom, down);
    }
  }
}

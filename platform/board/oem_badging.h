// The board's badges: pictures that its drivers ask to have drawn beside the
// boot logo, one instance of the protocol per driver.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID OEM_BADGING_PROTOCOL_GUID = {
    0x170E13C0, 0xBF1B, 0x4218, {0x87, 0x1D, 0x2A, 0xBD, 0xC6, 0xF8, 0x87, 0xBC}};

struct OEM_BADGING_PROTOCOL {
  // One picture per call, `*instance` counting up; an error after the last.
  // `location` is a place of the screen as the logo code numbers them.
  EFI_STATUS(EFIAPI* GetImage)(OEM_BADGING_PROTOCOL* self, UINT32* instance, UINT32* format, UINT8** image,
                               UINTN* imageSize, UINT32* location, UINTN* x, UINTN* y);
};

// The board's boot bitmap, drawn for the boot flow that asks for it.
inline constexpr EFI_GUID BOARD_BOOT_BITMAP_PROTOCOL_GUID = {
    0x8FE545E5, 0xDCA9, 0x4D52, {0xBF, 0xCD, 0x8F, 0x13, 0xE7, 0x17, 0x01, 0x5F}};

// The picture is a BMP file, whose header gives its size.
struct BOARD_BOOT_BITMAP_PROTOCOL {
  EFI_STATUS(EFIAPI* Finish)();
  EFI_STATUS(EFIAPI* GetBitmap)(UINTN* x, UINTN* y, UINT8** image);
};

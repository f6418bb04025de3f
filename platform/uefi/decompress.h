// The decompress protocol: the platform's decoder of the standard UEFI
// compression, used for compressed sections of firmware images.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_DECOMPRESS_PROTOCOL_GUID = {
    0xD8117CFE, 0x94A6, 0x11D4, {0x9A, 0x3A, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

struct EFI_DECOMPRESS_PROTOCOL {
  EFI_STATUS(EFIAPI* GetInfo)(EFI_DECOMPRESS_PROTOCOL* self, const void* source, UINT32 sourceSize,
                              UINT32* destinationSize, UINT32* scratchSize);
  EFI_STATUS(EFIAPI* Decompress)(EFI_DECOMPRESS_PROTOCOL* self, const void* source, UINT32 sourceSize,
                                 void* destination, UINT32 destinationSize, void* scratch, UINT32 scratchSize);
};

// The board's hash service for the signature lists of secure boot: one
// digest over a list of data blocks, in the algorithm that the GUID names.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID SIGNATURE_HASH_PROTOCOL_GUID = {
    0x5F87BA17, 0x957D, 0x433D, {0x9E, 0x15, 0xC0, 0xE7, 0xC8, 0x79, 0x88, 0x99}};
inline constexpr EFI_GUID kHashAlgorithmSha256Guid = {
    0x51AA59DE, 0xFDF2, 0x4EA3, {0xBC, 0x63, 0x87, 0x5F, 0xB7, 0x84, 0x2E, 0xE9}};
inline constexpr UINTN kSha256DigestSize = 32;

struct SIGNATURE_HASH_PROTOCOL {
  void* Unused[2];
  // The digest of `count` blocks, `data[i]` of `sizes[i]` bytes each.
  EFI_STATUS(EFIAPI* Hash)(SIGNATURE_HASH_PROTOCOL* self, const EFI_GUID* algorithm, UINTN count,
                           const UINT8* const* data, const UINTN* sizes, UINT8* digest);
};

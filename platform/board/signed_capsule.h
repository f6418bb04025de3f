// The update file: a capsule header, its signature block in the header's
// spare bytes, then the firmware image. The signature covers the header's
// first 32 bytes (its size field holds the file's length) and the image;
// only the signature block itself is left out.
#pragma once

#include <stddef.h>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kFirmwareCapsuleGuid = {
    0x4A3CA68B, 0x7723, 0x48FB, {0x80, 0x3D, 0x57, 0x8C, 0xC1, 0xFE, 0xC4, 0x4D}};

struct CAPSULE_FILE_HEADER {
  EFI_GUID CapsuleGuid;
  UINT32 HeaderSize;
  UINT32 Flags;
  UINT32 CapsuleImageSize;  // the whole file
  UINT16 ImageOffset;       // where the firmware image begins
  UINT16 Reserved;
};
static_assert(sizeof(CAPSULE_FILE_HEADER) == 32);
static_assert(offsetof(CAPSULE_FILE_HEADER, CapsuleImageSize) == 24);
static_assert(offsetof(CAPSULE_FILE_HEADER, ImageOffset) == 28);

inline constexpr UINT32 kSignatureBlockMagic = 0x4749534E;  // "NSIG"
enum class SignatureAlgorithm : UINT16 { EcdsaP256Sha256 = 1 };
// Room for a DER-encoded P-256 signature, whose length varies up to 72.
inline constexpr UINTN kMaxSignatureBytes = 96;

struct SIGNATURE_BLOCK_HEADER {
  UINT32 Magic;
  SignatureAlgorithm Algorithm;
  UINT16 Length;  // of the DER signature that follows
};
static_assert(sizeof(SIGNATURE_BLOCK_HEADER) == 8);

// The image offset that the packer gives a signed file.
inline constexpr UINT16 kSignedImageOffset = 0x100;
static_assert(sizeof(CAPSULE_FILE_HEADER) + sizeof(SIGNATURE_BLOCK_HEADER) + kMaxSignatureBytes <= kSignedImageOffset);

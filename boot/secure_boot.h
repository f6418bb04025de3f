// The secure-boot state that the secure-boot pages show: one byte a key
// variable in "SecureVarPresent", refreshed after defaults or previous
// values are loaded, and the mode variables mirrored into the pages.
#pragma once

#include <array>

#include "platform/board/signature_hash.h"

inline constexpr EFI_GUID kSecureVarPresentGuid = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};

// dbx, dbt, dbr, db, KEK, PK.
inline constexpr UINTN kSecureKeyCount = 6;
using SecureVarPresentRecord = std::array<UINT8, kSecureKeyCount>;
enum class SecureKeyState : UINT8 {
  Missing = 0,
  Present = 1,
  Default = 2,
  DefaultAndMore = 3,
  BoardCertificate = 4,
};

// The SHA-256 digests of the board's own two certificates: a key variable
// that holds either is shown as the board's.
using CertificateFingerprint = std::array<UINT8, kSha256DigestSize>;
extern const CertificateFingerprint kBoardCertificateFingerprints[2];

// The hash service, located on first use and kept.
extern constinit SIGNATURE_HASH_PROTOCOL* SignatureHash;

void ReadSecureBootModeVariables();

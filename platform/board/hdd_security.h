// The platform's ATA security service, one instance per drive that has the
// security feature set: its state, the user and master passwords, and the
// freeze of the state before an operating system runs. Passwords pass as
// 33 bytes: up to 32 ASCII characters, zero-filled.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID HDD_SECURITY_PROTOCOL_GUID = {
    0xF4F63529, 0x281E, 0x4040, {0xA3, 0x13, 0xC1, 0xD6, 0x76, 0x63, 0x84, 0xBE}};
inline constexpr EFI_GUID HDD_PASSWORD_PROMPT_PROTOCOL_GUID = {
    0xAD77AE29, 0x4C20, 0x4FDD, {0x85, 0x04, 0x81, 0x76, 0x61, 0x9B, 0x67, 0x6A}};

inline constexpr UINTN kHddPasswordChars = 32;
inline constexpr UINTN kHddPasswordBytes = kHddPasswordChars + 1;

// Bits of the security state.
inline constexpr UINT16 kHddSecuritySupported = 0x01;
inline constexpr UINT16 kHddSecurityEnabled = 0x02;
inline constexpr UINT16 kHddSecurityLocked = 0x04;
inline constexpr UINT16 kHddSecurityFrozen = 0x08;
inline constexpr UINT16 kHddSecurityCountExpired = 0x10;
// Bits of the password flags.
inline constexpr UINT32 kHddMasterPasswordUsable = 0x10000;
inline constexpr UINT32 kHddPasswordFlag17 = 0x20000;

enum class HddPasswordType : UINT8 { User = 0, Master = 1 };

// How the drive is attached: 1 answers Disk Info's WhichIde; 2 is named by
// its model alone.
inline constexpr UINT32 kHddBusIde = 1;
inline constexpr UINT32 kHddBusModelOnly = 2;

struct HDD_SECURITY_PROTOCOL {
  EFI_STATUS(EFIAPI* GetSecurityStatus)(HDD_SECURITY_PROTOCOL* self, UINT16* status);
  EFI_STATUS(EFIAPI* SetPassword)(HDD_SECURITY_PROTOCOL* self, HddPasswordType type, const UINT8* password,
                                  UINTN reserved);
  EFI_STATUS(EFIAPI* Unlock)(HDD_SECURITY_PROTOCOL* self, HddPasswordType type, const UINT8* password);
  EFI_STATUS(EFIAPI* DisablePassword)(HDD_SECURITY_PROTOCOL* self, HddPasswordType type, const UINT8* password);
  EFI_STATUS(EFIAPI* FreezeLock)(HDD_SECURITY_PROTOCOL* self);
  void* Unused5;
  EFI_STATUS(EFIAPI* GetPasswordFlags)(HDD_SECURITY_PROTOCOL* self, UINT32* flags);
  void* Unused7;
  UINT32 BusType;
  // Filled by the driver: where the platform finds the list of drives.
  UINT16* DriveCount;
  void** Drives;
};

// The Unicode collation protocol: case-insensitive comparison, case mapping
// and pattern matching of UCS-2 text.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_UNICODE_COLLATION2_PROTOCOL_GUID = {
    0xA4C751FC, 0x23AE, 0x4C3E, {0x92, 0xE9, 0x49, 0x64, 0xCF, 0x63, 0xF3, 0x49}};

struct EFI_UNICODE_COLLATION_PROTOCOL {
  INTN(EFIAPI* StriColl)(EFI_UNICODE_COLLATION_PROTOCOL* self, CHAR16* s1, CHAR16* s2);
  BOOLEAN(EFIAPI* MetaiMatch)(EFI_UNICODE_COLLATION_PROTOCOL* self, CHAR16* string, CHAR16* pattern);
  void(EFIAPI* StrLwr)(EFI_UNICODE_COLLATION_PROTOCOL* self, CHAR16* string);
  void(EFIAPI* StrUpr)(EFI_UNICODE_COLLATION_PROTOCOL* self, CHAR16* string);
  void(EFIAPI* FatToStr)(EFI_UNICODE_COLLATION_PROTOCOL* self, UINTN fatSize, CHAR8* fat, CHAR16* string);
  BOOLEAN(EFIAPI* StrToFat)(EFI_UNICODE_COLLATION_PROTOCOL* self, CHAR16* string, UINTN fatSize, CHAR8* fat);
  CHAR8* SupportedLanguages;
};

// The original protocol, with the same service table, for firmware that
// offers no collation 2.
inline constexpr EFI_GUID EFI_UNICODE_COLLATION_PROTOCOL_GUID = {
    0x1D85CD7F, 0xF43D, 0x11D2, {0x9A, 0x0C, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

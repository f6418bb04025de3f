// The HII string protocol: strings of a package list, per language.
#pragma once

#include "platform/uefi/hii.h"

inline constexpr EFI_GUID EFI_HII_STRING_PROTOCOL_GUID = {
    0x0FD96974, 0x23AA, 0x4CDC, {0xB9, 0xCB, 0x98, 0xD1, 0x77, 0x50, 0x32, 0x2A}};

struct EFI_FONT_INFO;

struct EFI_HII_STRING_PROTOCOL {
  EFI_STATUS(EFIAPI* NewString)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE packageList,
                                EFI_STRING_ID* stringId, const CHAR8* language, const CHAR16* languageName,
                                const CHAR16* string, const EFI_FONT_INFO* stringFontInfo);
  EFI_STATUS(EFIAPI* GetString)(const EFI_HII_STRING_PROTOCOL* self, const CHAR8* language, EFI_HII_HANDLE packageList,
                                EFI_STRING_ID stringId, CHAR16* string, UINTN* stringSize,
                                EFI_FONT_INFO** stringFontInfo);
  EFI_STATUS(EFIAPI* SetString)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE packageList, EFI_STRING_ID stringId,
                                const CHAR8* language, const CHAR16* string, const EFI_FONT_INFO* stringFontInfo);
  EFI_STATUS(EFIAPI* GetLanguages)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE packageList, CHAR8* languages,
                                   UINTN* languagesSize);
  EFI_STATUS(EFIAPI* GetSecondaryLanguages)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE packageList,
                                            const CHAR8* primaryLanguage, CHAR8* secondaryLanguages,
                                            UINTN* secondaryLanguagesSize);
};

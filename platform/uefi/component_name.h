// Component names: the drivers' names for themselves and their controllers.
// The first form takes ISO 639-2 codes ("eng"), the second RFC 4646 ("en-US").
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_COMPONENT_NAME_PROTOCOL_GUID = {
    0x107A772C, 0xD5E1, 0x11D4, {0x9A, 0x46, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
inline constexpr EFI_GUID EFI_COMPONENT_NAME2_PROTOCOL_GUID = {
    0x6A7A5CFF, 0xE8D9, 0x4F70, {0xBA, 0xDA, 0x75, 0xAB, 0x30, 0x25, 0xCE, 0x14}};

// Both forms share this service table.
struct EFI_COMPONENT_NAME_PROTOCOL {
  EFI_STATUS(EFIAPI* GetDriverName)(EFI_COMPONENT_NAME_PROTOCOL* self, const CHAR8* language, CHAR16** driverName);
  EFI_STATUS(EFIAPI* GetControllerName)(EFI_COMPONENT_NAME_PROTOCOL* self, EFI_HANDLE controllerHandle,
                                        EFI_HANDLE childHandle, const CHAR8* language, CHAR16** controllerName);
  CHAR8* SupportedLanguages;
};

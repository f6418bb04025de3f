// The form browser that this driver installs for every other driver.
#pragma once

#include "platform/uefi/hii_config.h"

inline constexpr EFI_GUID EFI_FORM_BROWSER2_PROTOCOL_GUID = {
    0xB9D4C360, 0xBCFB, 0x4F9B, {0x92, 0x98, 0x53, 0xC1, 0x36, 0x98, 0x22, 0x58}};

struct EFI_SCREEN_DESCRIPTOR {
  UINTN LeftColumn;
  UINTN RightColumn;
  UINTN TopRow;
  UINTN BottomRow;
};

struct EFI_FORM_BROWSER2_PROTOCOL {
  EFI_STATUS(EFIAPI* SendForm)(const EFI_FORM_BROWSER2_PROTOCOL* self, EFI_HII_HANDLE* handles, UINTN handleCount,
                               EFI_GUID* formSetGuid, EFI_FORM_ID formId, const EFI_SCREEN_DESCRIPTOR* screenDimensions,
                               EFI_BROWSER_ACTION_REQUEST* actionRequest);
  EFI_STATUS(EFIAPI* BrowserCallback)(const EFI_FORM_BROWSER2_PROTOCOL* self, UINTN* resultsDataSize,
                                      CHAR16* resultsData, BOOLEAN retrieveData, const EFI_GUID* variableGuid,
                                      const CHAR16* variableName);
};

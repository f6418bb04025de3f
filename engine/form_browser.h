// The form browser that this driver offers every other driver.
#pragma once

#include "platform/uefi/form_browser2.h"

EFI_STATUS EFIAPI SendForm(const EFI_FORM_BROWSER2_PROTOCOL* self, EFI_HII_HANDLE* handles, UINTN handleCount,
                           EFI_GUID* formSetGuid, EFI_FORM_ID formId, const EFI_SCREEN_DESCRIPTOR* screenDimensions,
                           EFI_BROWSER_ACTION_REQUEST* actionRequest);
EFI_STATUS EFIAPI BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL* self, UINTN* resultsDataSize, CHAR16* resultsData,
                                  BOOLEAN retrieveData, const EFI_GUID* variableGuid, const CHAR16* variableName);

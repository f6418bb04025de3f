// The service-binding shape every network driver offers: one child per
// CreateChild, carrying the driver's protocol, until DestroyChild.
#pragma once

#include "platform/uefi/base.h"

struct EFI_SERVICE_BINDING_PROTOCOL {
  EFI_STATUS(EFIAPI* CreateChild)(EFI_SERVICE_BINDING_PROTOCOL* This, EFI_HANDLE* childHandle);
  EFI_STATUS(EFIAPI* DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL* This, EFI_HANDLE childHandle);
};

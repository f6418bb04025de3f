// Driver Health: a driver's report on its controllers, with messages, a
// configuration form and a repair.
#pragma once

#include "platform/uefi/hii.h"

inline constexpr EFI_GUID EFI_DRIVER_HEALTH_PROTOCOL_GUID = {
    0x2A534210, 0x9280, 0x41D8, {0xAE, 0x79, 0xCA, 0xDA, 0x01, 0xA2, 0xB1, 0x27}};

enum class DriverHealthStatus : UINT32 {
  Healthy = 0,
  RepairRequired = 1,
  ConfigurationRequired = 2,
  Failed = 3,
  ReconnectRequired = 4,
  RebootRequired = 5,
};

// One message; a list ends with a NULL HII handle.
struct EFI_DRIVER_HEALTH_HII_MESSAGE {
  EFI_HII_HANDLE HiiHandle;
  EFI_STRING_ID StringId;
  UINT64 MessageCode;
};

using EFI_DRIVER_HEALTH_REPAIR_NOTIFY = EFI_STATUS(EFIAPI*)(UINTN value, UINTN limit);

struct EFI_DRIVER_HEALTH_PROTOCOL {
  // `messages` is a pool list that the caller frees; `form` may be NULL.
  EFI_STATUS(EFIAPI* GetHealthStatus)(EFI_DRIVER_HEALTH_PROTOCOL* self, EFI_HANDLE controller, EFI_HANDLE child,
                                      DriverHealthStatus* status, EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                                      EFI_HII_HANDLE* form);
  EFI_STATUS(EFIAPI* Repair)(EFI_DRIVER_HEALTH_PROTOCOL* self, EFI_HANDLE controller, EFI_HANDLE child,
                             EFI_DRIVER_HEALTH_REPAIR_NOTIFY progress);
};

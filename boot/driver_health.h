// Driver health: the setup page of the drivers that report on their
// controllers, the actions on one controller, and the repair of the
// controller of a boot device whose image failed to load.
#pragma once

#include "platform/owned.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/driver_health.h"

// Success when the controller of the path has a health driver that reports
// it healthy, after a repair when one was required.
EFI_STATUS IsControllerHealthManaged(const EFI_DEVICE_PATH_PROTOCOL* path);

// One controller (or child: NULL for the controller itself) of the driver
// whose page is open, with the status last read for it.
struct DriverHealthItem {
  EFI_HANDLE Controller;
  EFI_HANDLE Child;
  DriverHealthStatus Status;
};
inline constexpr UINTN kMaxDriverHealthItems = 256;
struct DriverHealthState {
  EFI_HANDLE Driver;
  EFI_DRIVER_HEALTH_PROTOCOL* Health;
  DriverHealthItem Items[kMaxDriverHealthItems];
  UINTN Count;
};
extern constinit DriverHealthState DriverHealth;

inline constexpr EFI_GUID kDriverHealthCountGuid = {
    0x58279C2D, 0xFB19, 0x466E, {0xB4, 0x2E, 0xCD, 0x43, 0x70, 0x16, 0xDC, 0x25}};

// The line of the n-th driver with Driver Health: its name or path, and its
// overall status; a new pool string, or NULL.
CHAR16* GetDriverHealthText(UINT16 n);
// Rebuilds the items for the n-th driver; the status of writing their count
// into "DrvHealthCtrlCnt".
EFI_STATUS RefreshDriverHealthList(UINT16 n);
UINT16 CollectControllerHealthItems(UINT16 n);
// The line of one item, whose status it reads again and keeps; NULL when
// the driver gives no status.
CHAR16* GetControllerHealthText(DriverHealthItem& item);
// What choosing an item does: show messages, repair, link the driver's
// form as the destination of `control`, reconnect or reset.
struct ControlRecord;
void ProcessDriverHealthItem(ControlRecord* control, UINTN index);
void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages);
// The health driver that manages the controller (opens one of its
// protocols, or one of a child's), or NULL.
EFI_HANDLE FindHealthDriverOf(EFI_HANDLE controller);
// The text of a status, or NULL for a value that has none.
const CHAR16* DriverHealthStatusText(DriverHealthStatus status);

// Firmware services the engine and the boot manager share: variable reads
// into fresh buffers, the configuration table and HOB walks, timer events,
// status-code reports and controller names.
#pragma once

#include "platform/uefi/system_table.h"

// Reads a variable into a new zeroed block one byte longer than its data.
// `*size` must be 0 on entry and receives the data size; NULL when the
// variable is missing, unreadable or pool is exhausted.
void* GetVariableAlloc(const CHAR16* name, const EFI_GUID& vendor, UINT32* attributes, UINTN* size);

// Reads a variable into `*buffer` (of `*size` bytes, or none when NULL),
// growing the buffer to the size asked for when it is too small.
EFI_STATUS GetVariableGrowBuffer(const CHAR16* name, const EFI_GUID& vendor, UINT32* attributes, UINTN* size,
                                 void** buffer);

// The vendor table of the configuration-table entry with this GUID, or NULL.
void* FindConfigurationTable(const EFI_GUID& guid);

// HOB list walk: moves `*hob` past the current HOB to the next UEFI capsule
// HOB. EFI_NOT_FOUND at the end of the list.
inline constexpr UINT16 kHobTypeUefiCapsule = 0x000B;
inline constexpr UINT16 kHobTypeEndOfList = 0xFFFF;
EFI_STATUS GetNextCapsuleHob(const void** hob);

// Creates a timer event (signalled through `notify` when one is given) and
// arms it; on a failed arm the event is closed and `*event` cleared.
EFI_STATUS CreateTimerEvent(EFI_EVENT* event, EFI_EVENT_NOTIFY notify, void* context, EFI_TIMER_DELAY type,
                            UINT64 triggerTime, EFI_TPL tpl);
void CloseEventAndClear(EFI_EVENT* event);

// Reports a progress or error code to the status-code protocol, located on
// first use. Without the protocol nothing is reported and its lookup's error
// is returned.
EFI_STATUS ReportStatusCode(UINT32 type, UINT32 value);
// The protocol once located; NULL until the first report.
struct EFI_STATUS_CODE_PROTOCOL;
extern constinit EFI_STATUS_CODE_PROTOCOL* StatusCodeProtocol;

// The name that the controller's driver gives the controller (or its child),
// in "en-US", "en" or "eng". Returns a name borrowed from that driver.
struct ControllerName {
  CHAR16* name;
  bool foundChild;
};
bool GetControllerName(EFI_HANDLE controller, EFI_HANDLE child, ControllerName& out);

#include "engine/firmware_services.h"

#include "engine/engine.h"
#include "platform/owned.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/disk_io.h"
#include "platform/uefi/status_code.h"

constinit EFI_STATUS_CODE_PROTOCOL* StatusCodeProtocol = nullptr;

namespace {

struct HobHeader {
  UINT16 Type;
  UINT16 Length;
  UINT32 Reserved;
};
static_assert(sizeof(HobHeader) == 8);

EFI_BOOT_SERVICES& Boot() { return *EngineServices.BootServices; }

}  // namespace

void* GetVariableAlloc(const CHAR16* name, const EFI_GUID& vendor, UINT32* attributes, UINTN* size) {
  EFI_RUNTIME_SERVICES& runtime = *LibraryServices.RuntimeServices;
  UINTN needed = 0;
  if (runtime.GetVariable(name, &vendor, attributes, &needed, nullptr) != EFI_BUFFER_TOO_SMALL) return nullptr;
  void* data = EngineAllocateZeroPool(needed + 1);
  if (data == nullptr) return nullptr;
  if (EFI_ERROR(runtime.GetVariable(name, &vendor, attributes, &needed, data))) {
    IgnoreStatus(FreeBlockAndClear(&data));
    return nullptr;
  }
  *size = needed;
  return data;
}

EFI_STATUS GetVariableGrowBuffer(const CHAR16* name, const EFI_GUID& vendor, UINT32* attributes, UINTN* size,
                                 void** buffer) {
  EFI_RUNTIME_SERVICES& runtime = *EngineServices.RuntimeServices;
  if (*buffer == nullptr) *size = 0;
  EFI_STATUS status = runtime.GetVariable(name, &vendor, attributes, size, *buffer);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  IgnoreStatus(FreePoolAndClear(buffer));
  *buffer = EngineAllocatePool(*size);
  if (*buffer == nullptr) return EFI_OUT_OF_RESOURCES;
  return runtime.GetVariable(name, &vendor, attributes, size, *buffer);
}

void* FindConfigurationTable(const EFI_GUID& guid) {
  const EFI_SYSTEM_TABLE& system = *EngineServices.SystemTable;
  for (UINTN i = 0; i < system.NumberOfTableEntries; ++i) {
    if (system.ConfigurationTable[i].VendorGuid == guid) return system.ConfigurationTable[i].VendorTable;
  }
  return nullptr;
}

EFI_STATUS GetNextCapsuleHob(const void** hob) {
  if (hob == nullptr || *hob == nullptr) return EFI_INVALID_PARAMETER;
  const auto* at = static_cast<const UINT8*>(*hob);
  HobHeader header;
  __builtin_memcpy(&header, at, sizeof header);
  // A HOB shorter than its own header would keep the walk in place for ever.
  while (header.Type != kHobTypeEndOfList && header.Length >= sizeof(HobHeader)) {
    at += header.Length;
    __builtin_memcpy(&header, at, sizeof header);
    if (header.Type == kHobTypeUefiCapsule) {
      *hob = at;
      return EFI_SUCCESS;
    }
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS CreateTimerEvent(EFI_EVENT* event, EFI_EVENT_NOTIFY notify, void* context, EFI_TIMER_DELAY type,
                            UINT64 triggerTime, EFI_TPL tpl) {
  const UINT32 kind = EVT_TIMER | (notify != nullptr ? EVT_NOTIFY_SIGNAL : 0);
  EFI_STATUS status = Boot().CreateEvent(kind, tpl, notify, context, event);
  if (EFI_ERROR(status)) return status;
  status = Boot().SetTimer(*event, type, triggerTime);
  if (EFI_ERROR(status)) CloseEventAndClear(event);
  return status;
}

void CloseEventAndClear(EFI_EVENT* event) {
  if (event == nullptr || *event == nullptr) return;
  IgnoreStatus(Boot().CloseEvent(*event));
  *event = nullptr;
}

EFI_STATUS ReportStatusCode(UINT32 type, UINT32 value) {
  if (StatusCodeProtocol == nullptr) {
    void* found = nullptr;
    const EFI_STATUS status = Boot().LocateProtocol(&EFI_STATUS_CODE_RUNTIME_PROTOCOL_GUID, nullptr, &found);
    if (EFI_ERROR(status)) return status;
    StatusCodeProtocol = static_cast<EFI_STATUS_CODE_PROTOCOL*>(found);
  }
  return StatusCodeProtocol->ReportStatusCode(type, value, 0, nullptr, nullptr);
}

// The repair of a boot device's controller when its image did not load:
// the controller's health driver is found by who holds its protocols open,
// and its report, not the controller, decides a second load.
#include "boot/driver_health.h"
#include "platform/uefi/form_browser2.h"

namespace {

constexpr UINT32 kOpenedByDriver = 0x18;  // BY_DRIVER or BY_CHILD_CONTROLLER
// Agents open each other's protocols in chains; a loop among them ends the
// walk here instead of running for ever.
constexpr UINTN kMaxAgentDepth = 8;

bool OpenedBy(EFI_HANDLE driver, EFI_HANDLE handle, UINTN depth) {
  if (handle == nullptr || depth == kMaxAgentDepth) return false;
  EFI_GUID** protocols = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(BootServices().ProtocolsPerHandle(handle, &protocols, &count))) return false;
  PoolPtr<EFI_GUID*> owned(protocols);
  for (UINTN p = 0; p < count; ++p) {
    EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
    UINTN opened = 0;
    if (EFI_ERROR(BootServices().OpenProtocolInformation(handle, protocols[p], &entries, &opened))) continue;
    PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> info(entries);
    for (UINTN e = 0; e < opened; ++e) {
      if ((entries[e].Attributes & kOpenedByDriver) == 0) continue;
      if (entries[e].AgentHandle == driver || OpenedBy(driver, entries[e].AgentHandle, depth + 1)) return true;
    }
  }
  return false;
}

DriverHealthStatus StatusOr(EFI_DRIVER_HEALTH_PROTOCOL& health, EFI_HANDLE controller, EFI_STATUS* status) {
  DriverHealthStatus result{};
  EFI_HII_HANDLE form = nullptr;
  *status = health.GetHealthStatus(&health, controller, nullptr, &result, nullptr, &form);
  return result;
}

}  // namespace

EFI_HANDLE FindHealthDriverOf(EFI_HANDLE controller) {
  HandleBuffer drivers = HandleBuffer::Locate(EFI_DRIVER_HEALTH_PROTOCOL_GUID);
  for (EFI_HANDLE driver : drivers.Handles()) {
    if (OpenedBy(driver, controller, 0)) return driver;
  }
  return nullptr;
}

EFI_STATUS IsControllerHealthManaged(const EFI_DEVICE_PATH_PROTOCOL* path) {
  auto* remaining = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path);
  EFI_HANDLE controller = nullptr;
  EFI_STATUS status = BootServices().LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL_GUID, &remaining, &controller);
  if (EFI_ERROR(status)) return status;
  const EFI_HANDLE driver = FindHealthDriverOf(controller);
  if (driver == nullptr) return EFI_UNSUPPORTED;
  auto* health = HandleProtocolOn<EFI_DRIVER_HEALTH_PROTOCOL>(driver, EFI_DRIVER_HEALTH_PROTOCOL_GUID);
  if (health == nullptr) return EFI_UNSUPPORTED;
  const DriverHealthStatus first = StatusOr(*health, controller, &status);
  if (EFI_ERROR(status)) return status;
  void* browser = nullptr;
  status = BootServices().LocateProtocol(&EFI_FORM_BROWSER2_PROTOCOL_GUID, nullptr, &browser);
  if (EFI_ERROR(status)) return status;
  if (first == DriverHealthStatus::RepairRequired && EFI_ERROR(health->Repair(health, controller, nullptr, nullptr))) {
    return EFI_UNSUPPORTED;
  }
  const DriverHealthStatus now = StatusOr(*health, controller, &status);
  return !EFI_ERROR(status) && now == DriverHealthStatus::Healthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

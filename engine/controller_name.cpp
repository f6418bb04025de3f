// Controller names for the driver-health list: the name comes from the
// driver that has the controller (or its child) open, through component
// name 2 in "en-US" or "en", else the original component name in "eng".
#include "engine/engine.h"
#include "platform/owned.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/disk_io.h"

namespace {

EFI_BOOT_SERVICES& Boot() { return *EngineServices.BootServices; }

EFI_COMPONENT_NAME_PROTOCOL* ComponentNameOn(EFI_HANDLE driver, const EFI_GUID& protocol) {
  void* interface = nullptr;
  if (EFI_ERROR(Boot().HandleProtocol(driver, &protocol, &interface))) return nullptr;
  return static_cast<EFI_COMPONENT_NAME_PROTOCOL*>(interface);
}

bool AskDriver(EFI_HANDLE driver, EFI_HANDLE controller, EFI_HANDLE child, CHAR16** name) {
  if (auto* named2 = ComponentNameOn(driver, EFI_COMPONENT_NAME2_PROTOCOL_GUID)) {
    for (const char* language : {"en-US", "en"}) {
      if (!EFI_ERROR(named2->GetControllerName(named2, controller, child, language, name))) return true;
    }
  }
  auto* named = ComponentNameOn(driver, EFI_COMPONENT_NAME_PROTOCOL_GUID);
  return named != nullptr && !EFI_ERROR(named->GetControllerName(named, controller, child, "eng", name));
}

bool IsOpener(const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY& entry, EFI_HANDLE child) {
  if (child == nullptr) return entry.Attributes == EFI_OPEN_PROTOCOL_BY_DRIVER;
  return entry.Attributes == EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER && entry.ControllerHandle == child;
}

bool NameFromOpeners(EFI_HANDLE controller, const EFI_GUID* protocol, EFI_HANDLE child, ControllerName& out) {
  PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> entries;
  UINTN count = 0;
  if (EFI_ERROR(Boot().OpenProtocolInformation(controller, protocol, entries.OutParam(), &count))) return false;
  for (UINTN i = 0; i < count; ++i) {
    if (!IsOpener(entries.Get()[i], child)) continue;
    if (child != nullptr) out.foundChild = true;
    if (AskDriver(entries.Get()[i].AgentHandle, controller, child, &out.name)) return true;
  }
  return false;
}

}  // namespace

bool GetControllerName(EFI_HANDLE controller, EFI_HANDLE child, ControllerName& out) {
  out.foundChild = false;
  PoolPtr<EFI_GUID*> protocols;
  UINTN count = 0;
  if (EFI_ERROR(Boot().ProtocolsPerHandle(controller, protocols.OutParam(), &count))) return false;
  for (UINTN i = 0; i < count; ++i) {
    // Disk I/O is opened by every file-system driver above the disk; its
    // openers would name the file system, not the controller.
    if (*protocols.Get()[i] == EFI_DISK_IO_PROTOCOL_GUID) continue;
    if (NameFromOpeners(controller, protocols.Get()[i], child, out)) return true;
  }
  return false;
}

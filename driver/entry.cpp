// The image's entry: the library set-up, then the engine's start. Globals are
// constinit, so there are no constructors to run.
#include "driver/entry.h"

#include "engine/engine.h"

namespace {

constinit const void* HobList = nullptr;

template <typename Interface>
void LocateForLibrary(const EFI_GUID& protocol, Interface** interface) {
  void* found = nullptr;
  if (!EFI_ERROR(LibraryServices.BootServices->LocateProtocol(&protocol, nullptr, &found))) {
    *interface = static_cast<Interface*>(found);
  }
}

}  // namespace

void RunLibraryConstructors(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
  LibraryServices = ServiceAnchors{.ImageHandle = imageHandle,
                                   .SystemTable = systemTable,
                                   .BootServices = systemTable->BootServices,
                                   .RuntimeServices = systemTable->RuntimeServices};
  for (UINTN i = 0; HobList == nullptr && i < systemTable->NumberOfTableEntries; ++i) {
    if (systemTable->ConfigurationTable[i].VendorGuid == EFI_HOB_LIST_GUID) {
      HobList = systemTable->ConfigurationTable[i].VendorTable;
    }
  }
  LocateForLibrary(EFI_HII_STRING_PROTOCOL_GUID, &HiiProtocols.String);
  LocateForLibrary(EFI_HII_DATABASE_PROTOCOL_GUID, &HiiProtocols.Database);
  LocateForLibrary(EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID, &HiiProtocols.ConfigRouting);
  LocateForLibrary(EFI_HII_FONT_PROTOCOL_GUID, &HiiProtocols.Font);
  LocateForLibrary(EFI_HII_IMAGE_PROTOCOL_GUID, &HiiProtocols.Image);
}

void RunLibraryDestructors(EFI_HANDLE, EFI_SYSTEM_TABLE*) {}

extern "C" EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
  RunLibraryConstructors(imageHandle, systemTable);
  const EFI_STATUS status = SetupDriverEntry(imageHandle, systemTable);
  if (EFI_ERROR(status)) RunLibraryDestructors(imageHandle, systemTable);
  return status;
}

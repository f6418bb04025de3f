#include "engine/engine.h"

constinit ServiceAnchors EngineServices{};
constinit HiiProtocolSet HiiProtocols{};
constinit EFI_HII_HANDLE EngineHiiHandle = nullptr;

namespace {

template <typename Interface>
EFI_STATUS Locate(const EFI_GUID& protocol, Interface** interface) {
  void* found = nullptr;
  const EFI_STATUS status = EngineServices.BootServices->LocateProtocol(&protocol, nullptr, &found);
  *interface = EFI_ERROR(status) ? nullptr : static_cast<Interface*>(found);
  return status;
}

}  // namespace

EFI_STATUS LocateHiiProtocols() {
  EFI_STATUS first = EFI_SUCCESS;
  const auto keep = [&first](EFI_STATUS status) {
    if (!EFI_ERROR(first)) first = status;
  };
  keep(Locate(EFI_HII_FONT_PROTOCOL_GUID, &HiiProtocols.Font));
  keep(Locate(EFI_HII_DATABASE_PROTOCOL_GUID, &HiiProtocols.Database));
  keep(Locate(EFI_HII_STRING_PROTOCOL_GUID, &HiiProtocols.String));
  if (!HiiProtocols.configRoutingFound) {
    const EFI_STATUS status = Locate(EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID, &HiiProtocols.ConfigRouting);
    HiiProtocols.configRoutingFound = !EFI_ERROR(status);
    keep(status);
  }
  return first;
}

EFI_STATUS LocateUnicodeCollation(EFI_UNICODE_COLLATION_PROTOCOL** collation) {
  const EFI_STATUS status = Locate(EFI_UNICODE_COLLATION2_PROTOCOL_GUID, collation);
  if (!EFI_ERROR(status)) return status;
  return Locate(EFI_UNICODE_COLLATION_PROTOCOL_GUID, collation);
}

void RemovePreviousFormBrowser() {
  EFI_BOOT_SERVICES& boot = *EngineServices.BootServices;
  UINTN size = 0;
  if (boot.LocateHandle(ByProtocol, &EFI_FORM_BROWSER2_PROTOCOL_GUID, nullptr, &size, nullptr) !=
      EFI_BUFFER_TOO_SMALL) {
    return;
  }
  auto* handles = static_cast<EFI_HANDLE*>(EngineAllocateZeroPool(size));
  void* browser = nullptr;
  if (handles != nullptr &&
      !EFI_ERROR(boot.LocateHandle(ByProtocol, &EFI_FORM_BROWSER2_PROTOCOL_GUID, nullptr, &size, handles)) &&
      !EFI_ERROR(boot.LocateProtocol(&EFI_FORM_BROWSER2_PROTOCOL_GUID, nullptr, &browser))) {
    IgnoreStatus(
        boot.UninstallMultipleProtocolInterfaces(handles[0], &EFI_FORM_BROWSER2_PROTOCOL_GUID, browser, nullptr));
  }
  IgnoreStatus(FreePoolAndClear(&handles));
}

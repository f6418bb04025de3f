// The driver's start: from the image entry to the installed services and
// the armed console notifications. A failing step gives back what the steps
// before it took.
#include "engine/console_notify.h"
#include "engine/engine.h"
#include "engine/form_browser.h"
#include "engine/forms_rebuild.h"
#include "engine/hooks.h"
#include "engine/post_status.h"
#include "engine/setup_data.h"
#include "engine/upcalls.h"
#include "engine/variables.h"

constinit PostStatus CurrentPostStatus = PostStatus::None;

namespace {

// The handle that carries the post manager, the form browser and the
// boot-logo service.
constinit EFI_HANDLE ServicesHandle = nullptr;

constinit EFI_FORM_BROWSER2_PROTOCOL FormBrowser = {.SendForm = SendForm, .BrowserCallback = BrowserCallback};

EFI_STATUS EFIAPI InvalidateBootLogo() {
  InvalidateBgrt();
  return EFI_SUCCESS;
}
constinit BOOT_LOGO_INVALIDATE_PROTOCOL BootLogoInvalidate = {.InvalidateBootLogo = InvalidateBootLogo};

EFI_BOOT_SERVICES& Boot() { return *EngineServices.BootServices; }

// The engine's anchors are filled once; later calls only refresh the
// library's set from them, so both always name the first call's tables.
void AnchorServices(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
  EngineServices.ImageHandle = imageHandle;
  if (EngineServices.SystemTable == nullptr) {
    EngineServices.SystemTable = systemTable;
    EngineServices.BootServices = systemTable->BootServices;
    EngineServices.RuntimeServices = systemTable->RuntimeServices;
  }
  LibraryServices = EngineServices;
}

// A failure leaves the engine's strings missing; lookups then fail.
void RegisterEnginePackages(EFI_HANDLE imageHandle) {
  void* packages = nullptr;
  if (EFI_ERROR(Boot().OpenProtocol(imageHandle, &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, &packages, imageHandle, nullptr,
                                    EFI_OPEN_PROTOCOL_GET_PROTOCOL))) {
    return;
  }
  void* database = nullptr;
  if (EFI_ERROR(Boot().LocateProtocol(&EFI_HII_DATABASE_PROTOCOL_GUID, nullptr, &database))) return;
  auto* hii = static_cast<EFI_HII_DATABASE_PROTOCOL*>(database);
  IgnoreStatus(
      hii->NewPackageList(hii, static_cast<EFI_HII_PACKAGE_LIST_HEADER*>(packages), nullptr, &EngineHiiHandle));
}

void SetScreenStringIds() {
  ScreenStringsRecord* strings = SetupData.ScreenStrings;
  if (strings == nullptr) return;
  if (strings->TitleId != kSetupTitleStringId) strings->TitleId = kSetupTitleStringId;
  if (strings->VersionLineId != kVersionLineStringId) strings->VersionLineId = kVersionLineStringId;
  if (strings->BannerLineId != kBannerLineStringId) strings->BannerLineId = kBannerLineStringId;
}

void InstallServices() {
  ServicesHandle = nullptr;
  if (EFI_ERROR(Boot().InstallProtocolInterface(&ServicesHandle, &POST_MANAGER_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                &PostManagerServices()))) {
    return;
  }
  RemovePreviousFormBrowser();
  IgnoreStatus(Boot().InstallProtocolInterface(&ServicesHandle, &EFI_FORM_BROWSER2_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                               &FormBrowser));
  IgnoreStatus(Boot().InstallProtocolInterface(&ServicesHandle, &BOOT_LOGO_INVALIDATE_PROTOCOL_GUID,
                                               EFI_NATIVE_INTERFACE, &BootLogoInvalidate));
}

}  // namespace

EFI_STATUS SetupDriverEntry(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
  AnchorServices(imageHandle, systemTable);
  RegisterEnginePackages(imageHandle);
  EFI_STATUS status = LocateHiiProtocols();
  if (EFI_ERROR(status)) return status;
  IgnoreStatus(AllocScreenBuffers());
  status = LoadSetupDataBlob(imageHandle);
  if (EFI_ERROR(status)) return CleanupEngineResources(status);
  BindSetupDataTables();
  BindVariableSources();
  BindFormsSources();
  SetScreenStringIds();
  status = ReloadVariableCache(&VariableCache, nullptr);
  if (EFI_ERROR(status)) return status;
  DriverEntryHook();
  CurrentPostStatus = PostStatus::None;
  InstallServices();
  status = RegisterConsoleNotifications();
  if (EFI_ERROR(status)) {
    if (ServicesHandle != nullptr) {
      IgnoreStatus(
          Boot().UninstallProtocolInterface(ServicesHandle, &POST_MANAGER_PROTOCOL_GUID, &PostManagerServices()));
    }
    RemovePreviousFormBrowser();
  }
  return status;
}

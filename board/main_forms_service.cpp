/*
 * Writes the standard defaults, then watches for the HII database and installs the forms through
 * it. Failures along the way go to the debug port, and only the watch's own status reaches the
 * caller.
 */
#include "board/main_forms_service.h"

#include "board/forms/forms_install.h"
#include "board/forms/std_defaults.h"
#include "board/profile/profile_action.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "platform/services.h"

namespace {

bool TryInstallForms(void *) {
  auto *hii = LocateProtocolInterface<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
  if (hii == nullptr) return false;
  EFI_HII_HANDLE handle = nullptr;
  const EFI_STATUS status = InstallMainForms(*hii, *LibraryServices.BootServices, &handle);
  DebugPortLine(EFI_ERROR(status) ? "board: main forms not installed" : "board: main forms installed");
  EFI_HANDLE device = nullptr;
  // The profile action needs the driver handle behind the new package list, so it is tried only
  // after the forms are in.
  if (!EFI_ERROR(status) &&
      (EFI_ERROR(hii->GetPackageListHandle(hii, handle, &device)) || EFI_ERROR(InstallProfileAction(device)))) {
    DebugPortLine("board: settings profile action not installed");
  }
  // Ends the watch even after a failure; the forms are tried once.
  return true;
}

}  // namespace

EFI_STATUS InstallMainFormsService(ProtocolWatch &watch) {
  if (EFI_ERROR(WriteStdDefaults(*LibraryServices.RuntimeServices))) DebugPortLine("board: StdDefaults not written");
  return StartProtocolWatch(watch, EFI_HII_DATABASE_PROTOCOL_GUID, TryInstallForms, nullptr);
}

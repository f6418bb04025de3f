// SendForm: another driver (a boot manager, a driver-health handler) shows
// its own forms in this driver's setup. The session is the graphical one,
// over the given package lists only, and it runs inside the caller's call.
#include "engine/console_notify.h"
#include "engine/dynamic_pages.h"
#include "engine/engine.h"
#include "engine/form_browser.h"
#include "engine/form_parse.h"
#include "engine/forms_rebuild.h"
#include "engine/forms_session.h"
#include "engine/session_upcalls.h"
#include "engine/upcalls.h"
#include "engine/variables.h"
#include "engine/version_strings.h"
#include "platform/console.h"

namespace {

constexpr UINT8 kMessageBoxOk = 1;

EFI_STATUS RefuseNestedSession() {
  IgnoreStatus(PostManagerServices().ShowPostMessageBox(
      u"SendForm Unsupported", u"SendForm Not suppored Nestedly or from Valid Setup Context!", kMessageBoxOk, nullptr));
  return EFI_UNSUPPORTED;
}

// The given handles whose package lists hold a form set.
UINTN KeepFormSetHandles(std::span<const EFI_HII_HANDLE> given, EFI_HII_HANDLE* kept) {
  UINTN count = 0;
  for (EFI_HII_HANDLE handle : given) {
    UINTN exported = 0;
    if (FindFormSets(handle, &exported)) kept[count++] = handle;
  }
  return count;
}

// Whatever priority the caller held, the session runs at application level.
void LowerToApplicationLevel() {
  static_cast<void>(EngineServices.BootServices->RaiseTPL(TPL_HIGH_LEVEL));
  EngineServices.BootServices->RestoreTPL(TPL_APPLICATION);
}

EFI_STATUS RunSessionOver(std::span<const EFI_HII_HANDLE> handles, const EFI_GUID* formSetGuid) {
  if (!Console.Ready) InitConsoleAndSignOn();
  IgnoreStatus(LocateHiiProtocols());
  PoolPtr<EFI_HII_HANDLE> kept = AllocateZeroed<EFI_HII_HANDLE>(handles.size());
  if (!kept) return EFI_OUT_OF_RESOURCES;
  const UINTN count = KeepFormSetHandles(handles, kept.Get());
  if (count == 0) return EFI_NOT_FOUND;
  if (VariableCache == nullptr) {
    FreeVariableSnapshot();
    IgnoreStatus(ReloadVariableCache(&VariableCache, nullptr));
  }
  ParseSettings.sendFormHandles = {kept.Get(), count};
  ParseSettings.sendFormGuidFilter = formSetGuid;
  LowerToApplicationLevel();
  UpdateTitleAndVersionStrings();
  ResetConsoleInput(false);
  const UINT8 enterSetup = HoldPostForSession();
  const EFI_STATUS status = RunSetupSession();
  ResumePostAfterSession(enterSetup);
  ParseSettings.sendFormHandles = {};
  ParseSettings.sendFormGuidFilter = nullptr;
  return status;
}

}  // namespace

EFI_STATUS EFIAPI SendForm(const EFI_FORM_BROWSER2_PROTOCOL*, EFI_HII_HANDLE* handles, UINTN handleCount,
                           EFI_GUID* formSetGuid, EFI_FORM_ID, const EFI_SCREEN_DESCRIPTOR*,
                           EFI_BROWSER_ACTION_REQUEST*) {
  if (SetupSessionRunning()) return RefuseNestedSession();
  const EFI_STATUS status = handles == nullptr || handleCount == 0
                                ? EFI_INVALID_PARAMETER
                                : RunSessionOver({handles, handleCount}, formSetGuid);
  // Package changes of the session's drivers concern pages that are gone.
  DropHiiPackageChanges();
  FreeVariableSnapshot();
  return status;
}

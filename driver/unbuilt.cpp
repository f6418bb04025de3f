// Placeholders for what later work builds. Each says what replaces it; on
// the start-up path a placeholder answers so that start-up goes on.
#include "boot/board_hooks.h"
#include "boot/bootflow.h"
#include "boot/bootoptions.h"
#include "boot/drive_security.h"
#include "boot/driver_health.h"
#include "boot/frontend_upcalls.h"
#include "boot/handshake.h"
#include "boot/legacy_order.h"
#include "boot/passwords.h"
#include "engine/control_callbacks.h"
#include "engine/control_conditions.h"
#include "engine/dynamic_pages.h"
#include "engine/form_browser.h"
#include "engine/forms_session.h"
#include "engine/frontend_upcalls.h"
#include "engine/post_status.h"
#include "engine/save_upcalls.h"
#include "engine/setup_actions.h"
#include "engine/setup_data.h"
#include "engine/upcalls.h"
#include "engine/variables.h"
#include "gui/files/embedded_font.h"
#include "gui/layer.h"
#include "gui/upcalls.h"
#include "textui/postmanager.h"

// Text screens and post manager (textui/).
void EndTextModeApplication() {}         // replaced by the text-mode browser
void InstallDateTimeActionHandlers() {}  // replaced by the post-manager dialogs
void ShowBbsPopupMenu() {}               // replaced by the boot-now popup
void BootSelectedThenOthers() {}         // replaced by the boot-now popup
void ShowBbsMenuViaPostManager() {}      // replaced by the boot-now popup

// Forms engine (engine/).
EFI_STATUS RunSetupSession() { return EFI_UNSUPPORTED; }           // replaced by the setup session
EFI_STATUS ReloadSetupData() { return EFI_UNSUPPORTED; }           // replaced by the setup session
bool ReuseRemovedPage(const PageRecord&, UINTN) { return false; }  // replaced by the run-time package changes
EFI_STATUS FinishDynamicPageUpdate() { return EFI_SUCCESS; }       // nothing pending: run-time package changes
void ProcessHiiPackageChanges() {}                                 // replaced by the run-time package changes
EFI_STATUS EFIAPI OnHiiPackageNotify(UINT8, const EFI_GUID*, const EFI_HII_PACKAGE_HEADER*, EFI_HII_HANDLE,
                                     EFI_HII_DATABASE_NOTIFY_TYPE) {
  return EFI_SUCCESS;  // replaced by the run-time package changes
}
void DropHiiPackageChanges() {}  // replaced by the run-time package changes

// POST flow (boot/).
void ShowImageLoadDeniedMessage(EFI_STATUS) {}    // replaced by the sign-on and logo
void ShowSecurityViolationMessage(EFI_STATUS) {}  // replaced by the sign-on and logo
void RemoveBgrt() {}                              // replaced by the sign-on and logo
void PollHddSecurityProtocols() {}                // replaced by the drive security
EFI_STATUS IsControllerHealthManaged(const EFI_DEVICE_PATH_PROTOCOL*) { return EFI_UNSUPPORTED; }  // driver health
EFI_STATUS RebuildLegacyDevOrder() { return EFI_UNSUPPORTED; }  // replaced by the legacy order
EFI_STATUS PrepareBbsPriorities(const BootOptionRecord&, const UINT16*, UINTN) {
  return EFI_UNSUPPORTED;
}  // legacy order
EFI_STATUS PrioritizeBbsEntry(const BootOptionRecord&, UINT16, bool) { return EFI_UNSUPPORTED; }  // legacy order
EFI_STATUS LegacyBootDevicePath(ByteSpan) { return EFI_UNSUPPORTED; }                  // replaced by the legacy order
const CHAR16* GetLegacyOptionDisplayName(const BootOptionRecord&) { return nullptr; }  // legacy order
void DrawOemBootBitmap() {}                                // replaced by the sign-on and logo
void LoadDefaultsForward(void*, void*) {}                  // replaced by the hot keys
UINT32 MapClickToAction(const ClickRecord*) { return 0; }  // replaced by the hot keys
void ShowLogoAndPrompt() {}                                // replaced by the sign-on and logo
void ShowHiResPromptImage() {}                             // replaced by the sign-on and logo
void SelectEdidNativeMode() {}                             // replaced by the sign-on and logo
UINT8 RegisterHddSecurityNotify() { return 0; }            // replaced by the drive security

// Legacy device order (boot/legacy_order.cpp).
EFI_STATUS SaveLegacyDevOrderFromCache(VariableCacheEntry&, void (*)()) {
  return EFI_UNSUPPORTED;  // replaced by the legacy device order
}
EFI_STATUS SetLegacyDevOrderEntry(const void*, UINTN*, UINTN*, UINT8**) {
  return EFI_UNSUPPORTED;  // replaced by the legacy device order
}

// Graphical front end (frontend/).
void ShowRequestedPage() {}  // replaced by the front end's page requests
EFI_STATUS ShowEditBox(EFI_HII_HANDLE, EFI_STRING_ID, EFI_STRING_ID, CHAR16*, UINTN) {
  return EFI_UNSUPPORTED;  // replaced by the front end's dialogs
}
UINT8 GetEditKeyFlags() { return 0; }                                       // replaced by the text-entry widget
void SelectGopMode1024() {}                                                 // replaced by the graphical setup run
bool BuildUsbVolumeList() { return false; }                                 // replaced by the front end's USB files
EFI_STATUS RunOcProfilePage(SetupPageCallback) { return EFI_UNSUPPORTED; }  // replaced by the profile page
constinit UINT32 CurrentPageIndex = 0;                                      // replaced by the front end's form pages
EFI_STATUS LeaveCurrentFormPage() { return EFI_UNSUPPORTED; }               // replaced by the front end's form pages
void ConfirmSaveAndExit() {}                                                // replaced by the front end's exit actions
void ConfirmExitWithoutSaving() {}                                          // replaced by the front end's exit actions
void ConfirmResetWithoutSaving() {}                                         // replaced by the front end's exit actions

// Graphical runtime (gui/).
void CLayer::SetImageById(const EFI_GUID*, uint16_t) {}     // replaced by the image caches
std::span<const uint8_t> EmbeddedFontData() { return {}; }  // replaced by the font carried in the image

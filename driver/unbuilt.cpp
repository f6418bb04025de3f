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
#include "engine/post_status.h"
#include "engine/save_upcalls.h"
#include "engine/setup_actions.h"
#include "engine/setup_data.h"
#include "engine/upcalls.h"
#include "engine/variables.h"
#include "gui/files/embedded_font.h"
#include "gui/layer.h"
#include "gui/upcalls.h"
#include "textui/boot_upcalls.h"
#include "textui/postmanager.h"
#include "textui/progress_bar.h"

// Text screens and post manager (textui/).
EFI_STATUS AdvanceProgressBar() { return EFI_UNSUPPORTED; }  // replaced by the progress bar
void EndTextModeApplication() {}                             // replaced by the text-mode browser
POST_MANAGER_PROTOCOL& PostManagerServices() {               // replaced by the post-manager services
  static constinit POST_MANAGER_PROTOCOL services = {
      .RunPostToBootFlow = PostManagerHandshake,
      .ShowPostMessage = [](const CHAR16*) { return EFI_UNSUPPORTED; },
      .ShowPostMessageEx = [](const CHAR16*, UINT64) { return EFI_UNSUPPORTED; },
      .ShowQuietBootMessage = [](const CHAR16*, UINT64, UINT64, UINT32, UINT32, UINT32) { return EFI_UNSUPPORTED; },
      .ShowPostMessageBox = [](const CHAR16*, const CHAR16*, UINT8, UINT8*) { return EFI_UNSUPPORTED; },
      .SwitchToTextPostScreen = [] { return EFI_UNSUPPORTED; },
      .SetPostCursor = [](UINT64, UINT64) { return EFI_UNSUPPORTED; },
      .GetPostCursor = [](UINT64*, UINT64*) { return EFI_UNSUPPORTED; },
      .InitProgressBar = [](UINT64, UINT64, UINT64, UINT64, UINT64) { return EFI_UNSUPPORTED; },
      .AdvanceProgressBar = [] { return EFI_UNSUPPORTED; },
      .GetPostStatus = [] { return static_cast<UINT64>(CurrentPostStatus); },
      .ShowInfoBox = [](const CHAR16*, const CHAR16*, UINT64, EFI_EVENT*) { return EFI_UNSUPPORTED; },
      .SetPostAttribute = [](UINT8) { return EFI_UNSUPPORTED; },
      .ShowPostMenu = [](EFI_HII_HANDLE, UINT16, UINT16, PostMenuItem*, UINT16, UINT16*) { return EFI_UNSUPPORTED; },
      .ShowMessageBoxWithKeys = [](const CHAR16*, const CHAR16*, const CHAR16*, UINT32, UINT8, const UINT16*, UINT32,
                                   const MessageBoxHotkey*, UINT32, UINT8*,
                                   MessageBoxHotkey*) { return EFI_UNSUPPORTED; },
      .ShowProgressMessageBox = [](UINT32, const CHAR16*, const CHAR16*, const CHAR16*, UINT64, void**,
                                   MessageBoxHotkey*) { return EFI_UNSUPPORTED; },
      .GetPostAttribute = [](UINT8*) { return EFI_UNSUPPORTED; },
      .ShowTextEntryBox = [](EFI_HII_HANDLE, UINT16, TextEntryItem*, UINT16,
                             TextEntryValidator) { return EFI_UNSUPPORTED; },
  };
  return services;
}
void EncodePassword(CHAR16*, UINTN) {}   // replaced by the post-manager dialogs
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
EFI_STATUS CommitControlValue(const ControlRecord&) { return EFI_UNSUPPORTED; }  // replaced by the control refresh
EFI_STATUS ApplyBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST) { return EFI_SUCCESS; }  // does nothing: setup actions
EFI_STATUS EFIAPI SendForm(const EFI_FORM_BROWSER2_PROTOCOL*, EFI_HII_HANDLE*, UINTN, EFI_GUID*, EFI_FORM_ID,
                           const EFI_SCREEN_DESCRIPTOR*, EFI_BROWSER_ACTION_REQUEST*) {
  return EFI_UNSUPPORTED;  // replaced by the form browser
}

// POST flow (boot/).
void ShowImageLoadDeniedMessage(EFI_STATUS) {}                     // replaced by the sign-on and logo
void ShowSecurityViolationMessage(EFI_STATUS) {}                   // replaced by the sign-on and logo
void RemoveBgrt() {}                                               // replaced by the sign-on and logo
void DrawOemBootBitmap() {}                                        // replaced by the sign-on and logo
UINT64 GetControlColors(const ControlColorOutputs&) { return 0; }  // replaced by the hot keys
void LoadDefaultsForward(void*, void*) {}                          // replaced by the hot keys
UINT32 MapClickToAction(const ClickRecord*) { return 0; }          // replaced by the hot keys
void ShowLogoAndPrompt() {}                                        // replaced by the sign-on and logo
void ShowHiResPromptImage() {}                                     // replaced by the sign-on and logo
void SelectEdidNativeMode() {}                                     // replaced by the sign-on and logo

// What the text screens ask of the POST flow (textui/boot_upcalls.h).
EFI_STATUS ReadFirmwareVolumeFile(const EFI_GUID&, void**, UINTN*, UINTN, EFI_HANDLE* handles) {
  IgnoreStatus(LibraryServices.BootServices->FreePool(handles));  // replaced by the sign-on and logo
  return EFI_UNSUPPORTED;
}
void ScaleImageBilinear(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL*, UINTN, UINTN, EFI_GRAPHICS_OUTPUT_BLT_PIXEL*, UINTN,
                        UINTN) {}  // replaced by the sign-on and logo

// Graphical front end (frontend/).
void ShowRequestedPage() {}  // replaced by the front end's page requests
EFI_STATUS ShowEditBox(EFI_HII_HANDLE, EFI_STRING_ID, EFI_STRING_ID, CHAR16*, UINTN) {
  return EFI_UNSUPPORTED;  // replaced by the front end's dialogs
}
UINT8 GetEditKeyFlags() { return 0; }                                       // replaced by the text-entry widget
void SelectGopMode1024() {}                                                 // replaced by the graphical setup run
bool BuildUsbVolumeList() { return false; }                                 // replaced by the front end's USB files
EFI_STATUS RunOcProfilePage(SetupPageCallback) { return EFI_UNSUPPORTED; }  // replaced by the profile page

// Graphical runtime (gui/).
void CLayer::SetImageById(const EFI_GUID*, uint16_t) {}     // replaced by the image caches
std::span<const uint8_t> EmbeddedFontData() { return {}; }  // replaced by the font carried in the image

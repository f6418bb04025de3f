// The boot menu asked for at POST (F8): a popup of the boot-list entries and
// "Enter Setup" over a blank page, before the setup pages are built. The
// choice goes to the boot-now list's selection, which the boot-popup hook
// boots, followed by the other entries.
#include "boot/boot_now.h"
#include "boot/bootoptions.h"
#include "boot/post_state.h"
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/strings.h"
#include "frontend/boot_menu.h"
#include "frontend/dialogs/option_popup.h"
#include "frontend/front_page.h"
#include "frontend/page_display.h"
#include "frontend/session.h"
#include "gui/application.h"
#include "platform/debug_port.h"
#include "platform/owned.h"

namespace {

constexpr EFI_STRING_ID kTitleString = 0x4E;   // "Please select boot device:"
constexpr EFI_STRING_ID kLegendString = 0x52;  // the keys, on three lines
constexpr EFI_STRING_ID kEnterSetupString = 0x53;

PLATFORM_POINTER_PROTOCOL* SessionPointerProtocol() {
  CPointerDevice* device = GetApplication().pointer_device;
  return device != nullptr ? device->protocol : nullptr;
}

// One item per boot-list entry, a disabled one hidden, and "Enter Setup"
// last.
PoolPtr<PostMenuItem> BuildItems(UINT16 entries) {
  PoolPtr<PostMenuItem> items = AllocateZeroed<PostMenuItem>(UINTN{entries} + 1);
  if (!items) return items;
  for (UINT16 i = 0; i < entries; ++i) {
    const CHAR16* name = GetBootListEntryName(i, 0, 0);
    const bool shown = name != nullptr && !IsBootListEntryDisabled(i, 0, 0, false);
    items.Get()[i].StringId = shown ? NewStringAllLanguages(EngineHiiHandle, name) : kHiddenMenuItemId;
  }
  items.Get()[entries].StringId = kEnterSetupString;
  return items;
}

void BootChosenEntry() {
  PLATFORM_POINTER_PROTOCOL* pointer = SessionPointerProtocol();
  if (pointer != nullptr) IgnoreStatus(pointer->Suspend(pointer));
  BootPopupSelectionHook();
  if (pointer != nullptr) {
    IgnoreStatus(pointer->SetMode(pointer, kPointerSessionMode));
    IgnoreStatus(pointer->Resume(pointer));
  }
}

}  // namespace

EFI_STATUS ShowBootMenuPopup() {
  const UINT16 entries = static_cast<UINT16>(BootNow.Count);
  PoolPtr<PostMenuItem> items = BuildItems(entries);
  if (!items) return EFI_OUT_OF_RESOURCES;
  BootNowSelection = 0;
  ShowPage(GraphicalSession.blank_page, nullptr);
  DebugPortLine("setup: boot menu popup");
  UINT16 selection = 0;
  const EFI_STATUS status = ShowOptionPopup(EngineHiiHandle, kTitleString, kLegendString, items.Get(),
                                            static_cast<UINT16>(entries + 1), &selection);
  if (IsPopupDismissed(status)) {
    BeforeBootHook();
  } else if (!EFI_ERROR(status)) {
    if (selection == entries) {
      PostFlow.EnterSetup = 1;
    } else {
      BootNowSelection = selection;
    }
  }
  return status;
}

void RunBootMenuPopup() {
  SavedScreen screen;
  IgnoreStatus(InitBootNowList());
  IgnoreStatus(ShowBootMenuPopup());
  BootChosenEntry();
  screen.Restore();
}

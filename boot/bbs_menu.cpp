// The boot menu through the post manager's menu service: one item per
// boot-list entry and a last one that enters setup.
#include "boot/boot_now.h"
#include "boot/bootflow.h"
#include "boot/bootoptions.h"
#include "boot/post_state.h"
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/strings.h"
#include "platform/board/post_manager.h"
#include "textui/postmanager.h"
#include "textui/screen.h"

namespace {

constexpr EFI_STRING_ID kMenuTitleStringId = 78;
constexpr EFI_STRING_ID kMenuLegendStringId = 82;
constexpr EFI_STRING_ID kEnterSetupStringId = 83;

}  // namespace

void ShowBbsMenuViaPostManager() {
  auto* manager = LocateProtocolInterface<POST_MANAGER_PROTOCOL>(POST_MANAGER_PROTOCOL_GUID);
  if (manager == nullptr) return;
  ClearScreen();
  const UINT16 count = GetBootListEntryCount();
  PoolPtr<PostMenuItem> items = AllocateZeroed<PostMenuItem>(count + 1u);
  if (!items) return;
  for (UINT16 i = 0; i < count; ++i) {
    const CHAR16* name = GetBootListEntryName(i, 0, 0);
    const bool shown = name != nullptr && !IsBootListEntryDisabled(i, 0, 0, false);
    const EFI_STRING_ID id = shown ? NewStringAllLanguages(EngineHiiHandle, name) : kNoStringId;
    items.Get()[i].StringId = id == kNoStringId ? kHiddenMenuItemId : id;
  }
  items.Get()[count].StringId = kEnterSetupStringId;
  UINT16 selection = 0;
  const EFI_STATUS status = manager->ShowPostMenu(EngineHiiHandle, kMenuTitleStringId, kMenuLegendStringId, items.Get(),
                                                  static_cast<UINT16>(count + 1u), &selection);
  if (status == EFI_ABORTED) BeforeBootHook();
  if (EFI_ERROR(status)) {
    BootNowSelection = 0;
  } else if (selection == count) {
    PostFlow.EnterSetup = 1;
  } else {
    BootNowSelection = selection;
  }
  PostBootFlowCode = kBootFlowNormal;
  WriteBootFlowVariable(kBootFlowNormal);
}

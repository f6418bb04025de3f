// The messages shown when the platform refuses to start an image for
// security reasons, and the lookup of a form set's class by package list.
#include "boot/bootflow.h"
#include "engine/engine.h"
#include "engine/forms_rebuild.h"
#include "engine/post_status.h"
#include "engine/strings.h"
#include "engine/upcalls.h"
#include "platform/board/post_manager.h"
#include "platform/owned.h"
#include "textui/screen.h"

namespace {

constexpr EFI_STRING_ID kViolationTitleId = 126;
constexpr EFI_STRING_ID kViolationTextId = 127;
constexpr UINT16 kOkOptionId = 56;
constexpr UINT32 kViolationBoxStyle = 5;
constexpr UINT8 kOptionsBoxType = 4;

void ShowViolationBox() {
  PoolPtr<CHAR16> title(GetHiiString(kEngineHiiHandleAlias, kViolationTitleId, nullptr));
  PoolPtr<CHAR16> text(GetHiiString(kEngineHiiHandleAlias, kViolationTextId, nullptr));
  const UINT16 options[] = {kOkOptionId};
  UINT8 choice = 0;
  IgnoreStatus(PostManagerServices().ShowMessageBoxWithKeys(title.Get(), text.Get(), nullptr, kViolationBoxStyle,
                                                            kOptionsBoxType, options, 1, nullptr, 0, &choice, nullptr));
}

}  // namespace

void ShowSecurityViolationMessage(EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION) return;
  IgnoreStatus(SetPreferredTextMode());
  ClearScreen();
  ShowViolationBox();
}

void ShowImageLoadDeniedMessage(EFI_STATUS status) {
  if (status != EFI_SECURITY_VIOLATION && status != EFI_ACCESS_DENIED) return;
  const PostStatus before = CurrentPostStatus;
  CurrentPostStatus = PostStatus::SetupRunning;
  ShowViolationBox();
  InvalidateBgrt();
  CurrentPostStatus = before;
}

EFI_STATUS GetHandleFormSetClass(EFI_HII_HANDLE handle, UINT16* formSetClass, UINT16* subClass) {
  for (UINTN i = 0; Rebuild.Entries != nullptr && i < Rebuild.EntryCount; ++i) {
    const FormSetHandleRecord& entry = Rebuild.Entries[i];
    if (entry.Handle != handle) continue;
    if (formSetClass != nullptr) *formSetClass = entry.Class;
    if (subClass != nullptr) *subClass = entry.SubClass;
    return EFI_SUCCESS;
  }
  return EFI_INVALID_PARAMETER;
}

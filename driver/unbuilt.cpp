// Stand-ins for functions whose owners are still being written. Each one
// does nothing or answers EFI_UNSUPPORTED until its owner replaces it.
#include "engine/control_callbacks.h"
#include "engine/dynamic_pages.h"
#include "engine/ui_needs.h"

// Replaced by the post manager's information box.
EFI_STATUS ShowInfoBox(const CHAR16 *, const CHAR16 *, UINTN) { return EFI_UNSUPPORTED; }

// Replaced by the run-time package changes.
bool ReuseRemovedPage(const PageRecord &, UINTN) { return false; }
// Replaced by the run-time package changes.
EFI_STATUS FinishDynamicPageUpdate() { return EFI_UNSUPPORTED; }

// Replaced by the control refresh of the special controls.
EFI_STATUS CommitControlValue(const ControlRecord &) { return EFI_UNSUPPORTED; }
// Replaced by the ConfigAccess callbacks.
void SaveControlOldValue(const ControlRecord *) {}
// Replaced by the ConfigAccess callbacks.
EFI_STATUS InvokeControlCallback(const ControlRecord &, EFI_QUESTION_ID, const void *, UINTN) {
  return EFI_UNSUPPORTED;
}

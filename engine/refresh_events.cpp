#include "engine/refresh_events.h"

#include "engine/control_callbacks.h"
#include "engine/grow_buffer.h"

namespace {

[[clang::no_destroy]] constinit GrowBuffer RefreshEventTable{16 * sizeof(RefreshEventEntry),
                                                             16 * sizeof(RefreshEventEntry)};

RefreshEventEntry* Entries() { return reinterpret_cast<RefreshEventEntry*>(RefreshEventTable.Data()); }

// The group was signalled: the value is committed, and the owner of an
// interactive control hears of it.
void EFIAPI OnControlEvent(EFI_EVENT, void* context) {
  auto* control = static_cast<ControlRecord*>(context);
  IgnoreStatus(CommitControlValue(*control));
  if ((control->Flags & kControlInteractive) == 0) return;
  SaveControlOldValue(control);
  IgnoreStatus(InvokeControlCallback(*control, control->QuestionId, nullptr, kBrowserActionChanged));
}

}  // namespace

EFI_STATUS RegisterRefreshEvent(const ControlRecord& control, const EFI_GUID& group) {
  PoolPtr<ControlRecord> copy = AllocateZeroed<ControlRecord>();
  if (!copy) return EFI_OUT_OF_RESOURCES;
  *copy = control;
  ScopedEvent event;
  if (EFI_ERROR(BootServices().CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnControlEvent, copy.Get(), &group,
                                             event.OutParam()))) {
    return EFI_UNSUPPORTED;
  }
  const RefreshEventEntry entry{event.Get(), copy.Get()};
  if (!RefreshEventTable.Append(&entry, sizeof(entry))) return EFI_OUT_OF_RESOURCES;
  static_cast<void>(event.Release());
  static_cast<void>(copy.Release());
  return EFI_SUCCESS;
}

UINTN RefreshEventCount() { return RefreshEventTable.Used() / sizeof(RefreshEventEntry); }

void ReleaseRefreshEventTable() {
  for (UINTN i = 0; i < RefreshEventCount(); ++i) {
    if (Entries()[i].event != nullptr) IgnoreStatus(BootServices().CloseEvent(Entries()[i].event));
    PoolPtr<ControlRecord> freeing(Entries()[i].control);
  }
  RefreshEventTable.Reset();
}

void CloseRefreshEventOf(const ControlRecord& control) {
  for (UINTN i = 0; i < RefreshEventCount(); ++i) {
    RefreshEventEntry& entry = Entries()[i];
    const ControlRecord* copy = entry.control;
    if (entry.event == nullptr || copy->HiiHandle != control.HiiHandle || copy->Condition != control.Condition ||
        copy->Opcode != control.Opcode) {
      continue;
    }
    if (!EFI_ERROR(BootServices().CloseEvent(entry.event))) entry.event = nullptr;
  }
}

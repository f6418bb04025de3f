// The save: every cached variable goes back to its store; the orders go
// through the boot manager, which keeps the options' active bits in step.
#include "engine/control_conditions.h"
#include "engine/hooks.h"
#include "engine/memory.h"
#include "engine/named_events.h"
#include "engine/save_upcalls.h"
#include "engine/setup_actions.h"
#include "engine/setup_data.h"
#include "engine/upcalls.h"

namespace {

void KeepFirstError(EFI_STATUS& first, EFI_STATUS status) {
  if (!EFI_ERROR(first)) first = status;
}

void SignalOrderChanged() { SignalNamedEvent(kBootOrderChangedEventGuid); }

// A pending reset is recorded in the first two bytes of the board's
// reset-request variable, when the forms have one.
void RecordPendingReset() {
  if (Changes.ResetNeededFlag == 0) return;
  UINT32 index = 0;
  if (FindVariableByVarStoreId(kFixedVarStoreId, &index) == nullptr) return;
  constexpr UINT16 kResetRequested = 1;
  IgnoreStatus(SetVariableBytes(index, 0, sizeof(kResetRequested), &kResetRequested));
}

// A store that refuses a write but already holds the cached bytes has lost
// nothing.
bool StoreHolds(UINT32 index, const VariableCacheEntry& cached) {
  UINTN size = 0;
  UINT8* stored = ReadVariableFromStore(index, &size);
  const bool same = stored != nullptr && size == cached.Size && __builtin_memcmp(stored, cached.Buffer, size) == 0;
  IgnoreStatus(FreePoolAndClear(&stored));
  return same;
}

EFI_STATUS SaveVariable(UINT32 index) {
  VariableCacheEntry& entry = VariableCache[index];
  if (entry.Buffer == nullptr) return EFI_SUCCESS;
  const ByteSpan cached(entry.Buffer, entry.Size);
  switch (static_cast<VariableIndex>(index)) {
    case VariableIndex::BootOrder:
      return SaveBootOrderFromCache(cached, SignalOrderChanged);
    case VariableIndex::DriverOrder:
      return SaveDriverOrderFromCache(cached, nullptr);
    case VariableIndex::LegacyDevOrder:
      return SaveLegacyDevOrderFromCache(entry, SignalOrderChanged);
    default:
      break;
  }
  const EFI_STATUS status = WriteVariableToStore(index, entry.Buffer, entry.Size);
  if (EFI_ERROR(status) && StoreHolds(index, entry)) return EFI_SUCCESS;
  return status;
}

// Between the before-save and after-save events: the pending reset, every
// cached variable, the save hook.
EFI_STATUS WriteBackAllVariables() {
  SignalNamedEvent(kBeforeSaveEventGuid);
  RecordPendingReset();
  EFI_STATUS first = EFI_SUCCESS;
  if (VariableCache != nullptr) {
    for (UINT32 i = 0; i < VariableCount(); ++i) KeepFirstError(first, SaveVariable(i));
  }
  ChangesSavedHook();
  SignalNamedEvent(kAfterSaveEventGuid);
  return first;
}

}  // namespace

EFI_STATUS SaveAllSetupVariables() {
  if (CheckNoSubmitIf()) return EFI_ABORTED;
  return WriteBackAllVariables();
}

bool SaveChangesAction(const EnginePromptIds* prompt) {
  if (prompt != nullptr && !ConfirmEnginePrompt(prompt->Title, prompt->Text)) return false;
  if (CheckNoSubmitIf() || TextModePageInconsistent()) return false;
  // Every variable is written even when one fails; the edits stay in the
  // cache either way.
  IgnoreStatus(WriteBackAllVariables());
  return true;
}

bool SaveChangesAndResetAction() {
  if (!SaveChangesAction(&kSaveAndResetPrompt)) return false;
  SetupActions.SavedThisSessionFlag = 1;
  Changes.ResetNeededFlag = 1;
  return true;
}

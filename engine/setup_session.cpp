// One setup session, and the full reload of the setup data that makes every
// variable whole before a boot.
#include <algorithm>

#include "engine/boot_upcalls.h"
#include "engine/control_callbacks.h"
#include "engine/forms_rebuild.h"
#include "engine/forms_session.h"
#include "engine/frontend_upcalls.h"
#include "engine/memory.h"
#include "engine/setup_data.h"
#include "engine/variables.h"
#include "engine/version_strings.h"
#include "platform/owned.h"

namespace {

// The setup-password record is 81 bytes long; a shorter one is padded.
constexpr UINTN kPasswordRecordBytes = 81;

void PadPasswordRecord() {
  const UINT32 index = IndexOf(VariableIndex::Password);
  UINTN stored_size = 0;
  PoolPtr<UINT8> stored(ReadVariableFromStore(index, &stored_size));
  if (stored_size >= kPasswordRecordBytes) return;
  auto padded = AllocateZeroed<UINT8>(kPasswordRecordBytes);
  if (!padded) return;
  const VariableCacheEntry& cached = VariableCache[index];
  __builtin_memcpy(padded.Get(), cached.Buffer, std::min(cached.Size, kPasswordRecordBytes));
  if (EFI_ERROR(WriteVariableToStore(index, padded.Get(), kPasswordRecordBytes))) return;
  if (StandardDefaultsCache != nullptr) ReloadCacheEntry(StandardDefaultsCache[index], index);
  if (ManufacturingDefaultsCache != nullptr) ReloadCacheEntry(ManufacturingDefaultsCache[index], index);
}

EFI_STATUS ReloadTablesAndCaches() {
  EFI_STATUS status = ParseAllHiiForms();
  if (EFI_ERROR(status)) return status;
  InvokeAllFormOpenCallbacks(kCallbackFormOpen);
  status = BuildDefaultCaches();
  if (EFI_ERROR(status)) return status;
  status = ReloadVariableCache(&VariableCache, StandardDefaultsCache);
  if (EFI_ERROR(status)) return status;
  InvokeAllFormOpenCallbacks(kCallbackRetrieve);
  if (VariableCache != nullptr && IndexOf(VariableIndex::Password) < VariableCount()) PadPasswordRecord();
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ReloadSetupData() {
  // Without the compiled setup data nothing was bound that could be reloaded,
  // and the clean-up would give back none of what a reload takes.
  if (StaticSetup.Blob == nullptr) return EFI_NOT_READY;
  const EFI_STATUS status = ReloadTablesAndCaches();
  FreeVariableSnapshot();
  return status;
}

EFI_STATUS RunSetupSession() {
  CancelBootWaitTimer();
  UpdateVersionLineStrings();
  return RunGraphicalSession();
}

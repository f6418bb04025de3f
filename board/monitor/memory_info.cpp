// The memory modules and their overclocking profiles. The emulated machine
// has one module of all its memory in the first slot; it offers one
// profile, which only changes what the page describes.
#include "board/monitor/monitor_services.h"
#include "platform/board/dimm_info.h"
#include "platform/board/memory_profile.h"
#include "platform/services.h"

namespace {

constexpr const CHAR16 kPartName[] = u"Norv DDR4";
constexpr const CHAR16 kProfileDescription[] = u"DDR4-3200 16-18-18-38 1.35V";
constexpr const CHAR16 kDisabled[] = u"Disabled";
constexpr UINT8 kProfileOption = 0;
constexpr UINT8 kDisabledOption = 1;

EFI_STATUS EFIAPI GetDimm(UINT8 slot, DimmRecord* record) {
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  // Only slot 0 can hold the module, and it counts as empty until GatherBoardInformation has
  // stored a memory size.
  if (slot != 0 || BoardInfo.memory_mb == 0) return EFI_NOT_FOUND;
  *record = {};
  static_assert(sizeof(kPartName) <= sizeof(record->PartName));
  // The size includes the terminator: nine characters and a zero make 20 bytes.
  __builtin_memcpy(record->PartName, kPartName, sizeof(kPartName));
  record->SizeMb = BoardInfo.memory_mb;
  record->SpeedMhz = kModuleSpeedMhz;
  return EFI_SUCCESS;
}

constinit DIMM_INFO_PROTOCOL dimms = {GetDimm};

MemoryProfiles EFIAPI Availability() { return MemoryProfiles::kFirst; }

// Held in memory only, so each start begins with no profile selected.
constinit UINT8 selection = kNoMemoryProfile;
// Declared ahead, like Select, because the table below needs both addresses while Select itself
// writes to the table.
EFI_STATUS EFIAPI GetSelection(UINT8* record);

// N counts the terminator, so "Disabled" is 9. Clearing the whole field first keeps the tail of a
// longer text from staying behind a shorter one.
template <UINTN N>
void Describe(MEMORY_PROFILE_PROTOCOL& p, const CHAR16 (&text)[N]) {
  static_assert(N <= kMemoryProfileDescriptionChars);
  __builtin_memset(p.Description, 0, sizeof(p.Description));
  __builtin_memcpy(p.Description, text, sizeof(text));
}

EFI_STATUS EFIAPI Select(UINT8 option);

// Not const, since Select rewrites the description in place; the first text matches the initial
// selection.
constinit MEMORY_PROFILE_PROTOCOL profiles = {Availability, Select, GetSelection, u"Disabled"};

EFI_STATUS EFIAPI Select(UINT8 option) {
  if (option != kProfileOption && option != kDisabledOption) return EFI_INVALID_PARAMETER;
  // The option number is not what is stored: option 1 becomes kNoMemoryProfile, which GetSelection
  // then reports.
  selection = option == kProfileOption ? kProfileOption : kNoMemoryProfile;
  if (option == kProfileOption) {
    Describe(profiles, kProfileDescription);
  } else {
    Describe(profiles, kDisabled);
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetSelection(UINT8* record) {
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  // The caller's buffer must hold kMemoryProfileRecordBytes, although only the first byte carries
  // the selection.
  __builtin_memset(record, 0, kMemoryProfileRecordBytes);
  record[0] = selection;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS InstallMemoryServices() {
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status =
      BootServices().InstallProtocolInterface(&handle, &DIMM_INFO_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &dimms);
  if (EFI_ERROR(status)) return status;
  // The first install filled in the handle, so both protocols end up on the same one.
  return BootServices().InstallProtocolInterface(&handle, &MEMORY_PROFILE_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &profiles);
}

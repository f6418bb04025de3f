#include "tests/firmware/boot_misc.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

FakeBootMisc* current = nullptr;

constexpr UINT32 kCrc32Polynomial = 0xEDB88320;

EFI_STATUS EFIAPI InstallConfigurationTableThunk(const EFI_GUID* guid, void* table) {
  return current->InstallConfigurationTable(guid, table);
}
EFI_STATUS EFIAPI SetWatchdogTimerThunk(UINTN timeout, UINT64, UINTN, CHAR16*) {
  return current->SetWatchdogTimer(timeout);
}
EFI_STATUS EFIAPI GetNextMonotonicCountThunk(UINT64* count) { return current->GetNextMonotonicCount(count); }
EFI_STATUS EFIAPI CalculateCrc32Thunk(const void* data, UINTN size, UINT32* crc) {
  if (data == nullptr || size == 0 || crc == nullptr) return EFI_INVALID_PARAMETER;
  *crc = Crc32(data, size);
  return EFI_SUCCESS;
}
void EFIAPI CopyMemThunk(void* destination, const void* source, UINTN length) {
  std::memmove(destination, source, length);
}
void EFIAPI SetMemThunk(void* buffer, UINTN size, UINT8 value) { std::memset(buffer, value, size); }

EFI_STATUS EFIAPI GetMemoryMapThunk(UINTN*, EFI_MEMORY_DESCRIPTOR*, UINTN*, UINTN*, UINT32*) {
  current->NotModelled("GetMemoryMap");
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI ExitThunk(EFI_HANDLE, EFI_STATUS, UINTN, CHAR16*) {
  current->NotModelled("Exit");
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI ExitBootServicesThunk(EFI_HANDLE, UINTN) {
  current->NotModelled("ExitBootServices");
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI GetWakeupTimeThunk(BOOLEAN*, BOOLEAN*, EFI_TIME*) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI SetWakeupTimeThunk(BOOLEAN, EFI_TIME*) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI SetVirtualAddressMapThunk(UINTN, UINTN, UINT32, EFI_MEMORY_DESCRIPTOR*) {
  current->NotModelled("SetVirtualAddressMap");
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI ConvertPointerThunk(UINTN, void**) {
  current->NotModelled("ConvertPointer");
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI GetNextHighMonotonicCountThunk(UINT32*) {
  current->NotModelled("GetNextHighMonotonicCount");
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI UpdateCapsuleThunk(EFI_CAPSULE_HEADER**, UINTN, EFI_PHYSICAL_ADDRESS) {
  current->NotModelled("UpdateCapsule");
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI QueryCapsuleCapabilitiesThunk(EFI_CAPSULE_HEADER**, UINTN, UINT64*, EFI_RESET_TYPE*) {
  current->NotModelled("QueryCapsuleCapabilities");
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI QueryVariableInfoThunk(UINT32, UINT64*, UINT64*, UINT64*) {
  current->NotModelled("QueryVariableInfo");
  return EFI_UNSUPPORTED;
}

}  // namespace

UINT32 Crc32(const void* data, UINTN size) {
  const auto* bytes = static_cast<const UINT8*>(data);
  UINT32 crc = 0xFFFFFFFF;
  for (UINTN i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (kCrc32Polynomial & (0U - (crc & 1)));
  }
  return ~crc;
}

FakeBootMisc::FakeBootMisc(FaultLog& faults, FakeEvents& events, EFI_SYSTEM_TABLE& system)
    : faults_(faults), events_(events), system_(system) {
  current = this;
}
FakeBootMisc::~FakeBootMisc() { current = nullptr; }

void FakeBootMisc::Install(EFI_BOOT_SERVICES& boot, EFI_RUNTIME_SERVICES& runtime) {
  boot.InstallConfigurationTable = InstallConfigurationTableThunk;
  boot.SetWatchdogTimer = SetWatchdogTimerThunk;
  boot.GetNextMonotonicCount = GetNextMonotonicCountThunk;
  boot.CalculateCrc32 = CalculateCrc32Thunk;
  boot.CopyMem = CopyMemThunk;
  boot.SetMem = SetMemThunk;
  boot.GetMemoryMap = GetMemoryMapThunk;
  boot.Exit = ExitThunk;
  boot.ExitBootServices = ExitBootServicesThunk;
  runtime.GetWakeupTime = GetWakeupTimeThunk;
  runtime.SetWakeupTime = SetWakeupTimeThunk;
  runtime.SetVirtualAddressMap = SetVirtualAddressMapThunk;
  runtime.ConvertPointer = ConvertPointerThunk;
  runtime.GetNextHighMonotonicCount = GetNextHighMonotonicCountThunk;
  runtime.UpdateCapsule = UpdateCapsuleThunk;
  runtime.QueryCapsuleCapabilities = QueryCapsuleCapabilitiesThunk;
  runtime.QueryVariableInfo = QueryVariableInfoThunk;
}

void FakeBootMisc::NotModelled(const char* service) {
  faults_.Record(std::string(service) + " called; a boot-service driver does not use it");
}

void FakeBootMisc::Publish() {
  system_.NumberOfTableEntries = tables_.size();
  system_.ConfigurationTable = tables_.empty() ? nullptr : tables_.data();
}

void* FakeBootMisc::ConfigurationTable(const EFI_GUID& guid) const {
  for (const auto& entry : tables_) {
    if (entry.VendorGuid == guid) return entry.VendorTable;
  }
  return nullptr;
}

// Adds, replaces or (with NULL) removes a table; then, as real firmware
// does, signals the event group named by the table's GUID.
EFI_STATUS FakeBootMisc::InstallConfigurationTable(const EFI_GUID* guid, void* table) {
  if (guid == nullptr) return EFI_INVALID_PARAMETER;
  auto found = std::ranges::find_if(tables_, [guid](const auto& entry) { return entry.VendorGuid == *guid; });
  if (table == nullptr) {
    if (found == tables_.end()) return EFI_NOT_FOUND;
    tables_.erase(found);
  } else if (found != tables_.end()) {
    found->VendorTable = table;
  } else {
    tables_.push_back({*guid, table});
  }
  Publish();
  events_.SignalGroup(*guid);
  return EFI_SUCCESS;
}

EFI_STATUS FakeBootMisc::SetWatchdogTimer(UINTN timeout) {
  watchdog_.push_back(timeout);
  return EFI_SUCCESS;
}

EFI_STATUS FakeBootMisc::GetNextMonotonicCount(UINT64* count) {
  if (count == nullptr) return EFI_INVALID_PARAMETER;
  *count = ++monotonic_;
  return EFI_SUCCESS;
}

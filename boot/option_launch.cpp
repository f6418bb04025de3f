// Booting a boot option, by number or by its place in the boot list, with
// "BootCurrent" naming it for the length of the attempt.
#include "boot/boot_list.h"
#include "boot/bootflow.h"
#include "boot/legacy_order.h"
#include "boot/protocol_event.h"
#include "engine/engine.h"

namespace {

constexpr UINT32 kBootCurrentAttributes = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

void SetBootCurrent(const UINT16* number) {
  // The loader reads "BootCurrent" but boots without it; a failed write
  // must not stop the boot.
  IgnoreStatus(EngineServices.RuntimeServices->SetVariable(u"BootCurrent", &EFI_GLOBAL_VARIABLE, kBootCurrentAttributes,
                                                           number ? sizeof(*number) : 0, const_cast<UINT16*>(number)));
}

EFI_STATUS LaunchOption(const BootOptionRecord& option) {
  return LaunchBootDevicePath(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(option.FilePathList.Get()),
                              option.OptionalData.Get(), static_cast<UINT32>(option.OptionalDataSize), true);
}

// Holds a marker protocol on a handle of its own while it lives.
class AttemptMarker {
 public:
  AttemptMarker() {
    if (EFI_ERROR(BootServices().InstallProtocolInterface(&handle_, &kBootAttemptMarkerGuid, EFI_NATIVE_INTERFACE,
                                                          nullptr))) {
      handle_ = nullptr;
    }
  }
  AttemptMarker(const AttemptMarker&) = delete;
  AttemptMarker& operator=(const AttemptMarker&) = delete;
  ~AttemptMarker() {
    if (handle_ != nullptr)
      IgnoreStatus(BootServices().UninstallProtocolInterface(handle_, &kBootAttemptMarkerGuid, nullptr));
  }

 private:
  EFI_HANDLE handle_ = nullptr;
};

}  // namespace

EFI_STATUS BootOptionByNumber(UINT16 number, const UINT16* orderEntries, UINTN entryCount) {
  const BootOptionRecord* option = FindBootOption(number);
  if (option == nullptr || !option->FilePathList) return EFI_NOT_FOUND;
  SetBootCurrent(&number);
  if (PostBootFlowCode != kBootFlowHandoff) {
    // Without a Legacy BIOS there are no priorities to set; a UEFI option
    // boots regardless.
    IgnoreStatus(PrepareBbsPriorities(*option, orderEntries, entryCount));
  }
  const EFI_STATUS status = LaunchOption(*option);
  SetBootCurrent(nullptr);
  return status;
}

EFI_STATUS BootListEntryByIndex(UINT16 index, bool) {
  BeforeBootOptionHook();
  if (BootOptions.Boot.Count() == 0) return EFI_NOT_FOUND;
  auto entry = FindBootListEntry(index);
  if (!entry) return EFI_OUT_OF_RESOURCES;
  if (entry->option->IsLegacy() && EFI_ERROR(PrioritizeBbsEntry(*entry->option, entry->device, false))) {
    return EFI_UNSUPPORTED;
  }
  if (!entry->option->FilePathList) return EFI_NOT_FOUND;
  UINT16 number = entry->option->OptionNumber;
  SetBootCurrent(&number);
  EFI_STATUS status;
  {
    AttemptMarker marker;
    status = LaunchOption(*entry->option);
  }
  SetBootCurrent(nullptr);
  return status;
}

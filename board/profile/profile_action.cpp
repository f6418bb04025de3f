// The settings profile action: the callback of the main forms and the
// profile requests of the page it opens. A loaded profile goes into the
// setup's own copy of "Setup", so that the pages show it and a save keeps it.
#include "board/profile/profile_action.h"

#include <array>
#include <cstring>

#include "board/forms/main_form_ids.h"
#include "board/profile/settings_profile.h"
#include "platform/board/setup_services.h"
#include "platform/hardware.h"
#include "platform/owned.h"
#include "platform/services.h"

namespace {

namespace profile = settings_profile;

constexpr UINT16 kBoardModel = 0x0410;
// The family, model and type of CPUID leaf 1; the stepping may differ.
constexpr UINT32 kFamilyMask = 0x0FFF3FF0;
constexpr UINTN kSaveOperation = 1, kLoadOperation = 0;
constexpr INTN kFailed = 1;

// What a save hands to the page: valid until the next request.
[[clang::no_destroy]] constinit std::array<UINT8, sizeof(profile::Header) + main_forms::kSetupSize> SavedProfile{};

profile::Machine ThisMachine() { return {kBoardModel, ReadCpuid(1).Eax & kFamilyMask}; }

SETUP_SERVICES_PROTOCOL* SetupServices() {
  return LocateProtocolInterface<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
}

bool SetupCache(UINT8** buffer, UINTN* size) {
  SETUP_SERVICES_PROTOCOL* services = SetupServices();
  return services != nullptr &&
         !EFI_ERROR(services->FindVariableCacheByName(u"Setup", &main_forms::kSetupGuid, buffer, size)) &&
         *buffer != nullptr && *size == main_forms::kSetupSize;
}

INTN Save(UINTN* size, void** data) {
  UINT8* setup = nullptr;
  UINTN setup_size = 0;
  if (!SetupCache(&setup, &setup_size)) return kFailed;
  const std::vector<UINT8> file = profile::Build(ThisMachine(), {setup, setup_size});
  if (file.size() != SavedProfile.size()) return kFailed;
  std::memcpy(SavedProfile.data(), file.data(), file.size());
  *size = file.size();
  *data = SavedProfile.data();
  return 0;
}

INTN Load(UINTN size, const void* data) {
  UINT8* setup = nullptr;
  UINTN setup_size = 0;
  if (!SetupCache(&setup, &setup_size)) return kFailed;
  const profile::Parsed parsed = profile::Parse({static_cast<const UINT8*>(data), size}, ThisMachine(), setup_size);
  if (parsed.verdict == profile::Verdict::kLoaded) std::memcpy(setup, parsed.setup.data(), setup_size);
  return static_cast<INTN>(parsed.verdict);
}

EFI_STATUS EFIAPI NoConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const CHAR16*, CHAR16** progress, CHAR16**) {
  if (progress != nullptr) *progress = nullptr;
  return EFI_NOT_FOUND;
}
EFI_STATUS EFIAPI NoRoute(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const CHAR16*, CHAR16** progress) {
  if (progress != nullptr) *progress = nullptr;
  return EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI OnFormsCallback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action,
                                  EFI_QUESTION_ID question, UINT8, EFI_IFR_TYPE_VALUE*,
                                  EFI_BROWSER_ACTION_REQUEST* request) {
  if (question != main_forms::kSettingsProfileQuestion) return EFI_UNSUPPORTED;
  if (action != EFI_BROWSER_ACTION_CHANGED) return EFI_SUCCESS;
  if (request != nullptr) *request = EFI_BROWSER_ACTION_REQUEST_NONE;
  SETUP_SERVICES_PROTOCOL* services = SetupServices();
  if (services == nullptr) return EFI_NOT_READY;
  IgnoreStatus(services->LaunchOcProfilePage(reinterpret_cast<SetupPageCallback>(SettingsProfileRequest)));
  return EFI_SUCCESS;
}

constinit EFI_HII_CONFIG_ACCESS_PROTOCOL FormsAccess = {NoConfig, NoRoute, OnFormsCallback};

}  // namespace

EFI_STATUS InstallProfileAction(EFI_HANDLE forms_handle) {
  return BootServices().InstallProtocolInterface(&forms_handle, &EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID,
                                                 EFI_NATIVE_INTERFACE, &FormsAccess);
}

INTN EFIAPI SettingsProfileRequest(UINTN operation, UINTN* size, void** data) {
  if (size == nullptr || data == nullptr) return kFailed;
  if (operation == kSaveOperation) return Save(size, data);
  if (operation == kLoadOperation && *data != nullptr) return Load(*size, *data);
  return kFailed;
}

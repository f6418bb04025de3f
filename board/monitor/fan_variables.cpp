// The fan control's variables as the board provides them: its default
// curves ("TavoConfig"), the calibrated lowest duties and the detected fan
// types are board data and written at every entry; the user's fan settings
// ("Tavo") and the overclocking settings get their defaults only when none
// are stored, since setup saves them.
#include <array>

#include "board/monitor/monitor_services.h"
#include "platform/services.h"

namespace {

constexpr EFI_GUID kSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr EFI_GUID kCalibrationGuid = {0x948343AC, 0xA700, 0x4FAB, {0x91, 0xC1, 0xAC, 0x27, 0xC1, 0x6A, 0x0C, 0xC3}};
constexpr EFI_GUID kOverclockGuid = {0xC05FBA7D, 0x7A92, 0x49E0, {0xBC, 0xEE, 0x23, 0x3B, 0x14, 0xDC, 0xA8, 0x03}};
constexpr UINT32 kStoredAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// Per fan and variant: five temperatures and four duties (the fifth is
// full); then the Turbo and Silent offsets per point, for each variant.
constexpr std::array<UINT8, 0x38> kFanDefaults = {
    30, 45, 60, 70, 80, 51,  102, 166, 217,  // CPU fan, variant 0
    30, 45, 60, 70, 80, 153, 178, 204, 230,  // CPU fan, variant 1
    30, 40, 50, 60, 70, 51,  90,  140, 200,  // chassis fan, variant 0
    30, 40, 50, 60, 70, 153, 170, 200, 230,  // chassis fan, variant 1
    0,  5,  8,  8,  8,                       // Turbo, variant 0
    0,  5,  8,  8,  8,                       // Turbo, variant 1
    0,  5,  5,  5,  5,                       // Silent, variant 0
    0,  5,  5,  5,  5,                       // Silent, variant 1
};

// Each fan: selection 1 (by detection), profile Standard, a speed limit of
// 200 RPM for the CPU fan, and a manual curve; the chassis fan may not stop.
constexpr std::array<UINT8, 0x22> kFanSettings = {
    1, 0, 0, 0, 1, 70, 90, 55, 55, 60, 70, 40, 40, 30, 60, 0,  0,
    0, 1, 0, 0, 0, 0,  65, 90, 50, 50, 50, 70, 35, 35, 30, 60, 0,
};

// The lowest duties the calibration found, in percent, and for which
// variant (2 variant 0, 1 variant 1); the detection says the chassis fan
// suits variant 1.
constexpr std::array<UINT8, 2> kCalibration = {25, 60};
constexpr std::array<UINT32, 2> kCalibrationFor = {2, 1};
constexpr std::array<UINT8, 7> kDetectedFans = {0, 0, 1, 0, 0, 0, 0};
constexpr std::array<UINT8, 16> kOverclockSettings = {};

// The stored size of a variable, 0 when there is none.
UINTN StoredSize(const CHAR16* name, const EFI_GUID& guid) {
  UINTN size = 0;
  const EFI_STATUS status =
      RuntimeServices().GetVariable(const_cast<CHAR16*>(name), const_cast<EFI_GUID*>(&guid), nullptr, &size, nullptr);
  return status == EFI_BUFFER_TOO_SMALL ? size : 0;
}

// Board data: written when the store holds anything else, so that the
// flash is not rewritten at every boot.
template <typename T, UINTN N>
EFI_STATUS Write(const CHAR16* name, const EFI_GUID& guid, const std::array<T, N>& value) {
  std::array<T, N> stored{};
  UINTN size = sizeof(stored);
  if (StoredSize(name, guid) == sizeof(value) &&
      !EFI_ERROR(RuntimeServices().GetVariable(const_cast<CHAR16*>(name), const_cast<EFI_GUID*>(&guid), nullptr, &size,
                                               stored.data())) &&
      stored == value) {
    return EFI_SUCCESS;
  }
  return RuntimeServices().SetVariable(const_cast<CHAR16*>(name), const_cast<EFI_GUID*>(&guid), kStoredAttributes,
                                       sizeof(value), const_cast<T*>(value.data()));
}

// The user's settings: their defaults only when none of the right size are stored.
template <typename T, UINTN N>
EFI_STATUS WriteUnlessStored(const CHAR16* name, const EFI_GUID& guid, const std::array<T, N>& value) {
  if (StoredSize(name, guid) == sizeof(value)) return EFI_SUCCESS;
  return RuntimeServices().SetVariable(const_cast<CHAR16*>(name), const_cast<EFI_GUID*>(&guid), kStoredAttributes,
                                       sizeof(value), const_cast<T*>(value.data()));
}

EFI_STATUS FirstError(EFI_STATUS first, EFI_STATUS next) { return EFI_ERROR(first) ? first : next; }

}  // namespace

EFI_STATUS WriteFanVariables() {
  EFI_STATUS status = Write(u"TavoConfig", kSetupGuid, kFanDefaults);
  status = FirstError(status, Write(u"FanCalibrateData", kCalibrationGuid, kCalibration));
  status = FirstError(status, Write(u"FanCalibrateFlag", kSetupGuid, kCalibrationFor));
  status = FirstError(status, Write(u"SetupHWMFeatures", kSetupGuid, kDetectedFans));
  status = FirstError(status, WriteUnlessStored(u"Tavo", kSetupGuid, kFanSettings));
  return FirstError(status, WriteUnlessStored(u"VARSTORE_OCMR_SETTINGS_NAME", kOverclockGuid, kOverclockSettings));
}

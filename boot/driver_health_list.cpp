// The lines of the driver-health page: one a driver, then one a
// controller of the chosen driver.
#include "boot/driver_health.h"
#include "boot/launch.h"
#include "boot/option_names.h"
#include "engine/engine.h"
#include "engine/format.h"
#include "engine/memory.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/device_path.h"

constinit DriverHealthState DriverHealth = {};

namespace {

constexpr const CHAR16* kStatusTexts[] = {u"Healthy", u"Repair Required",    u"Configuration Required",
                                          u"Failed",  u"Reconnect Required", u"Reboot Required"};
constexpr UINTN kLineChars = 160;
constexpr UINTN kLanguageChars = 16;
constexpr const CHAR16 kLineFormat[] = u"%s     %s";

struct HealthDriver {
  EFI_HANDLE handle;
  EFI_DRIVER_HEALTH_PROTOCOL* health;
};

// The n-th handle on which Driver Health opens.
std::optional<HealthDriver> NthHealthDriver(UINT16 n) {
  HandleBuffer drivers = HandleBuffer::Locate(EFI_DRIVER_HEALTH_PROTOCOL_GUID);
  UINT16 seen = 0;
  for (EFI_HANDLE handle : drivers.Handles()) {
    auto* health = HandleProtocolOn<EFI_DRIVER_HEALTH_PROTOCOL>(handle, EFI_DRIVER_HEALTH_PROTOCOL_GUID);
    if (health == nullptr) continue;
    if (seen++ == n) return HealthDriver{handle, health};
  }
  return std::nullopt;
}

// The first language that the driver's names come in.
bool FirstLanguage(const EFI_COMPONENT_NAME_PROTOCOL& names, CHAR8 (&language)[kLanguageChars]) {
  if (names.SupportedLanguages == nullptr) return false;
  UINTN n = 0;
  for (; n + 1 < kLanguageChars && names.SupportedLanguages[n] != 0 && names.SupportedLanguages[n] != ';'; ++n) {
    language[n] = names.SupportedLanguages[n];
  }
  language[n] = 0;
  return n != 0;
}

EFI_COMPONENT_NAME_PROTOCOL* NamesOf(EFI_HANDLE driver, CHAR8 (&language)[kLanguageChars]) {
  auto* names = HandleProtocolOn<EFI_COMPONENT_NAME_PROTOCOL>(driver, EFI_COMPONENT_NAME2_PROTOCOL_GUID);
  return names != nullptr && FirstLanguage(*names, language) ? names : nullptr;
}

CHAR16* Line(const CHAR16* name, const CHAR16* status) {
  CHAR16 line[kLineChars];
  if (status == nullptr) {
    FormatString(line, kLineChars, u"%s", name);
  } else {
    FormatString(line, kLineChars, kLineFormat, name, status);
  }
  return DuplicateString(line);
}

}  // namespace

const CHAR16* DriverHealthStatusText(DriverHealthStatus status) {
  const auto value = static_cast<UINTN>(status);
  return value < std::size(kStatusTexts) ? kStatusTexts[value] : nullptr;
}

CHAR16* GetDriverHealthText(UINT16 n) {
  const std::optional<HealthDriver> driver = NthHealthDriver(n);
  if (!driver) return nullptr;
  DriverHealthStatus status{};
  const bool known =
      !EFI_ERROR(driver->health->GetHealthStatus(driver->health, nullptr, nullptr, &status, nullptr, nullptr));
  const CHAR16* statusText = known ? DriverHealthStatusText(status) : nullptr;
  CHAR8 language[kLanguageChars];
  CHAR16* name = nullptr;
  if (auto* names = NamesOf(driver->handle, language);
      names != nullptr && !EFI_ERROR(names->GetDriverName(names, language, &name)) && name != nullptr) {
    return Line(name, statusText);
  }
  auto* path = HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(driver->handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  if (path == nullptr) {
    CHAR16 line[kLineChars];
    FormatString(line, kLineChars, u"Driver At Handle %lx", driver->handle);
    return DuplicateString(line);
  }
  PoolPtr<CHAR16> text(DevicePathToShortText(DevicePathSpan(path)));
  return text ? Line(text.Get(), statusText) : nullptr;
}

UINT16 CollectControllerHealthItems(UINT16 n) {
  DriverHealth.Count = 0;
  const std::optional<HealthDriver> driver = NthHealthDriver(n);
  if (!driver) {
    DriverHealth.Driver = nullptr;
    DriverHealth.Health = nullptr;
    return 0;
  }
  DriverHealth.Driver = driver->handle;
  DriverHealth.Health = driver->health;
  EFI_HANDLE* all = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(BootServices().LocateHandleBuffer(AllHandles, nullptr, nullptr, &count, &all))) return 0;
  PoolPtr<EFI_HANDLE> handles(all);
  auto append = [](EFI_HANDLE controller, EFI_HANDLE child) {
    DriverHealthStatus status{};
    if (DriverHealth.Count == kMaxDriverHealthItems ||
        EFI_ERROR(
            DriverHealth.Health->GetHealthStatus(DriverHealth.Health, controller, child, &status, nullptr, nullptr))) {
      return;
    }
    DriverHealth.Items[DriverHealth.Count++] = {controller, child, status};
  };
  for (UINTN k = 0; k < count; ++k) {
    append(all[k], nullptr);
    for (UINTN h = 0; h < count; ++h) append(all[k], all[h]);
  }
  return static_cast<UINT16>(DriverHealth.Count);
}

EFI_STATUS RefreshDriverHealthList(UINT16 n) {
  UINT64 count = CollectControllerHealthItems(n);
  return RuntimeServices().SetVariable(u"DrvHealthCtrlCnt", &kDriverHealthCountGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                                       sizeof(count), &count);
}

CHAR16* GetControllerHealthText(DriverHealthItem& item) {
  if (DriverHealth.Health == nullptr) return nullptr;
  DriverHealthStatus status{};
  if (EFI_ERROR(DriverHealth.Health->GetHealthStatus(DriverHealth.Health, item.Controller, item.Child, &status, nullptr,
                                                     nullptr))) {
    return nullptr;
  }
  item.Status = status;
  CHAR8 language[kLanguageChars];
  CHAR16* name = nullptr;
  auto* names = NamesOf(DriverHealth.Driver, language);
  CHAR16 fallback[kLineChars];
  if (names == nullptr || EFI_ERROR(names->GetControllerName(names, item.Controller, item.Child, language, &name)) ||
      name == nullptr) {
    FormatString(fallback, kLineChars, u"Controller %lx Child %lx", item.Controller, item.Child);
    name = fallback;
  }
  const CHAR16* text = DriverHealthStatusText(status);
  return Line(name, text);
}

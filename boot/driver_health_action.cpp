// What choosing a controller on the driver-health page does, by the status
// last read for it: show the driver's messages, repair, open the driver's
// configuration form, reconnect the controller or reset the system. The
// reconnect and the reset ask first.
#include "boot/driver_health.h"
#include "engine/engine.h"
#include "engine/ifr.h"
#include "engine/memory.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/upcalls.h"

namespace {

constexpr EFI_STRING_ID kTitleStringId = 123;
constexpr EFI_STRING_ID kReconnectStringId = 124;
constexpr EFI_STRING_ID kRebootStringId = 125;
constexpr UINT8 kBoxOk = 1;
constexpr UINT8 kBoxOkCancel = 2;
constexpr UINT8 kChoiceOk = 0;
constexpr UINTN kMaxMessages = 15;
constexpr UINT32 kPageHidden = 0x01;

PoolPtr<CHAR16> EngineString(EFI_STRING_ID id) {
  return PoolPtr<CHAR16>(GetHiiString(kEngineHiiHandleAlias, id, nullptr));
}

// Ok or Cancel; a box that cannot be shown is no Ok.
bool Confirmed(EFI_STRING_ID textId) {
  PoolPtr<CHAR16> title = EngineString(kTitleStringId);
  PoolPtr<CHAR16> text = EngineString(textId);
  UINT8 choice = 0xFF;
  if (EFI_ERROR(PostManagerServices().ShowPostMessageBox(title.Get(), text.Get(), kBoxOkCancel, &choice))) {
    return false;
  }
  return choice == kChoiceOk;
}

struct HealthReport {
  EFI_STATUS status = EFI_NOT_READY;
  DriverHealthStatus health = DriverHealthStatus::Healthy;
  PoolPtr<EFI_DRIVER_HEALTH_HII_MESSAGE> messages;
  EFI_HII_HANDLE form = nullptr;
};

HealthReport ReadReport(const DriverHealthItem& item) {
  HealthReport report;
  report.status = DriverHealth.Health->GetHealthStatus(DriverHealth.Health, item.Controller, item.Child, &report.health,
                                                       report.messages.OutParam(), &report.form);
  return report;
}

void ShowReport(const HealthReport& report) {
  if (!EFI_ERROR(report.status) && report.messages) ShowDriverHealthMessages(report.messages.Get());
}

// The driver's form becomes the page that the item's control leads to.
void LinkConfigurationForm(ControlRecord* control, EFI_HII_HANDLE form) {
  if (control == nullptr || SetupData.PageTable == nullptr) return;
  for (UINT32 i = 0; i < SetupData.PageTable->Count; ++i) {
    PageRecord* page = nullptr;
    if (EFI_ERROR(GetPageRecord(i, &page)) || page->HiiHandle != reinterpret_cast<UINT64>(form)) continue;
    control->DestinationPage = static_cast<UINT16>(i);
    page->Flags &= ~kPageHidden;
    page->ParentPageIndex = control->PageIndex;
    return;
  }
}

void ConfigureItem(ControlRecord* control, const DriverHealthItem& item, HealthReport report) {
  if (report.status == EFI_NOT_READY) report = ReadReport(item);
  if (EFI_ERROR(report.status) || report.form == nullptr) return;
  ShowReport(report);
  LinkConfigurationForm(control, report.form);
}

void Reconnect(const DriverHealthItem& item) {
  if (!Confirmed(kReconnectStringId)) return;
  IgnoreStatus(BootServices().DisconnectController(item.Controller, nullptr, nullptr));
  IgnoreStatus(BootServices().ConnectController(item.Controller, nullptr, nullptr, TRUE));
}

void RepairAllAndReset() {
  if (!Confirmed(kRebootStringId)) return;
  for (UINTN i = 0; i < DriverHealth.Count; ++i) {
    const DriverHealthItem& item = DriverHealth.Items[i];
    if (item.Status != DriverHealthStatus::RepairRequired) continue;
    IgnoreStatus(DriverHealth.Health->Repair(DriverHealth.Health, item.Controller, item.Child, nullptr));
  }
  DriverHealth.Count = 0;
  RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

}  // namespace

void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
  PoolPtr<CHAR16> text;
  UINTN length = 0;
  for (UINTN i = 0; i < kMaxMessages && messages[i].HiiHandle != nullptr; ++i) {
    if (messages[i].StringId == kNoStringId) continue;
    PoolPtr<CHAR16> line(GetHiiString(messages[i].HiiHandle, messages[i].StringId, nullptr));
    if (!line) continue;
    const UINTN add = StringLength(line.Get());
    PoolPtr<CHAR16> joined = AllocateZeroed<CHAR16>(length + add + 2);
    if (!joined) return;
    if (text) __builtin_memcpy(joined.Get(), text.Get(), length * sizeof(CHAR16));
    __builtin_memcpy(joined.Get() + length, line.Get(), add * sizeof(CHAR16));
    length += add;
    joined.Get()[length++] = u'\n';
    text = std::move(joined);
  }
  if (!text) return;
  PoolPtr<CHAR16> title = EngineString(kTitleStringId);
  UINT8 choice = 0;
  IgnoreStatus(PostManagerServices().ShowPostMessageBox(title.Get(), text.Get(), kBoxOk, &choice));
}

void ProcessDriverHealthItem(ControlRecord* control, UINTN index) {
  if (DriverHealth.Health == nullptr || index >= DriverHealth.Count) return;
  const DriverHealthItem item = DriverHealth.Items[index];
  HealthReport report;
  switch (item.Status) {
    case DriverHealthStatus::Healthy:
    case DriverHealthStatus::Failed:
      report = ReadReport(item);
      break;
    case DriverHealthStatus::RepairRequired:
      if (EFI_ERROR(DriverHealth.Health->Repair(DriverHealth.Health, item.Controller, item.Child, nullptr))) return;
      report = ReadReport(item);
      break;
    case DriverHealthStatus::ConfigurationRequired:
      break;
    case DriverHealthStatus::ReconnectRequired:
      Reconnect(item);
      return;
    case DriverHealthStatus::RebootRequired:
      RepairAllAndReset();
      return;
    default:  // a status of another driver's own
      return;
  }
  const bool fresh = !EFI_ERROR(report.status) && report.health == DriverHealthStatus::ConfigurationRequired;
  if (item.Status == DriverHealthStatus::ConfigurationRequired || fresh) {
    ConfigureItem(control, item, std::move(report));
    return;
  }
  ShowReport(report);
}

// Writing the flash through the driver that the new image carries, with the
// console's input locked and a bar that only paints, then the reset; and
// the unattended update of a capsule handed over by the earlier boot.
#include <algorithm>
#include <iterator>

#include "build_settings.h"
#include "engine/format.h"
#include "frontend/update_capsule.h"
#include "gui/widgets/widget.h"
#include "platform/board/console_control.h"
#include "platform/console.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "platform/services.h"
#include "update/flash_strings.h"
#include "update/flash_tool.h"
#include "update/flashupdate.h"

namespace {

// What the driver is told before each call, and how many erase blocks pass
// between two of its progress calls.
constexpr UINT32 kDriverFlags = 0x40101;
constexpr UINT32 kProgressInterval = 16;
constexpr UINTN kSettleMicroseconds = 500'000;
constexpr UINT64 kResetDelay = 50'000'000;  // 5 s in 100 ns units

void EFIAPI ProgressIgnored() {}

// Without console control, or where it refuses, the input is not locked;
// the progress passes read no input in any case.
void LockConsoleInput() {
  auto* control = LocateProtocolInterface<EFI_CONSOLE_CONTROL_PROTOCOL>(EFI_CONSOLE_CONTROL_PROTOCOL_GUID);
  if (control == nullptr || control->LockStdIn == nullptr) return;
  CHAR16 password[std::size(kConsoleLockPassword)];
  std::ranges::copy(kConsoleLockPassword, password);
  IgnoreStatus(control->LockStdIn(control, password));
  std::ranges::fill(password, CHAR16{0});
}

void EFIAPI OnResetTimer(EFI_EVENT, void*) { RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr); }

// Nobody watches an unattended update: the debug log hears of it too.
void TellUnattendedFailure() {
  DebugPortLine("update: Update failed!");
  IgnoreStatus(FlashToolAsk.title_id(FlashString::kEmptyTitle, u"Update failed!", kMessageBoxOk, nullptr));
}

}  // namespace

FLASH_DRIVER_PROTOCOL* LocateFlashDriver() {
  return LocateProtocolInterface<FLASH_DRIVER_PROTOCOL>(FLASH_DRIVER_PROTOCOL_GUID);
}

EFI_STATUS CheckFirmwareImage(const void* image, EFI_STATUS accepted, FLASH_DRIVER_PROTOCOL& driver) {
  if (driver.Info == nullptr || driver.CheckImage == nullptr) return EFI_UNSUPPORTED;
  if (driver.Info->Flags != nullptr) *driver.Info->Flags = kDriverFlags;
  return driver.CheckImage(image, ProgressIgnored, kProgressInterval) == 0 ? accepted : EFI_UNSUPPORTED;
}

EFI_STATUS FlashFirmwareImage(const void* image, CHAR16* message) {
  FLASH_DRIVER_PROTOCOL* driver = LocateFlashDriver();
  if (driver == nullptr || driver->Info == nullptr || driver->FlashImage == nullptr) {
    FormatString(message, kFlashMessageChars, u"%s", u"Updating failed!");
    return EFI_NOT_FOUND;
  }
  LockConsoleInput();
  ResetConsoleInput(false);
  ShowFlashProgressPage();
  FLASH_DRIVER_INFO& info = *driver->Info;
  FlashTool.progress_counter = info.ProgressCounter;
  FlashTool.initial_count = info.ProgressCounter != nullptr ? *info.ProgressCounter : 0;
  if (info.Flags != nullptr) *info.Flags = kDriverFlags;
  DebugPortLine("update: writing the flash");
  if (driver->FlashImage(image, OnFlashProgress, kProgressInterval) != 0) {
    FormatString(message, kFlashMessageChars, u"%a", info.ErrorText != nullptr ? info.ErrorText : "");
    return EFI_UNSUPPORTED;
  }
  IgnoreStatus(BootServices().Stall(kSettleMicroseconds));
  return EFI_SUCCESS;
}

void EFIAPI OnFlashProgress() {
  if (FlashTool.progress_counter == nullptr) return;
  const UINT32 done = FlashTool.initial_count - *FlashTool.progress_counter;
  if (done > FlashTool.initial_count) return;
  ItemNode* bar = FlashToolItem(FlashItem::kProgressBar);
  if (bar == nullptr || bar->widget == nullptr) return;
  auto value = AllocateZeroed<uint8_t>(sizeof(UINT64));
  if (!value) return;
  const UINT64 wide = done;
  __builtin_memcpy(value.Get(), &wide, sizeof wide);
  bar->widget->SetValue(std::move(value), FlashTool.initial_count);
  PaintFlashToolOnce();
}

void RunResetSequence() {
  EFI_EVENT timer = nullptr;
  if (!EFI_ERROR(
          BootServices().CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_NOTIFY, OnResetTimer, nullptr, &timer))) {
    IgnoreStatus(BootServices().SetTimer(timer, TimerRelative, kResetDelay));
    FlashTool.reset_timer = timer;
  }
  LockConsoleInput();
  ResetConsoleInput(true);
  DebugPortLine("update: flashed, resetting");
  IgnoreStatus(FlashToolAsk.ids(FlashString::kEmptyTitle, FlashString::kUpdateDone, kMessageBoxOk, nullptr));
  RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

void RunUnattendedCapsuleUpdate() {
  if (HandOffBootMode() != kBootModeFlashUpdate) return;
  const void* image = nullptr;
  UINT64 size = 0;
  FindUpdateCapsuleInHobs(&image, &size);
  FLASH_DRIVER_PROTOCOL* driver = nullptr;
  if (image != nullptr && size != 0 && size <= ~UINTN{0} &&
      !EFI_ERROR(LoadFlashDriverFromImage(image, static_cast<UINTN>(size)))) {
    driver = LocateFlashDriver();
  }
  if (driver == nullptr || EFI_ERROR(CheckFirmwareImage(image, EFI_SUCCESS, *driver))) {
    TellUnattendedFailure();
    return;
  }
  DebugPortLine("update: flashing the handed-over capsule");
  CHAR16 message[kFlashMessageChars] = {};
  if (EFI_ERROR(FlashFirmwareImage(image, message))) {
    TellUnattendedFailure();
    return;
  }
  RunResetSequence();
}

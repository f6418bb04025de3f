// Console start: the text mode that fits the screen buffers, the graphics
// output, and the sign-on once every console protocol has appeared.
#include <algorithm>

#include "engine/console_notify.h"
#include "engine/hooks.h"
#include "engine/memory.h"
#include "engine/post_status.h"
#include "engine/strings.h"
#include "engine/upcalls.h"
#include "platform/owned.h"
#include "platform/services.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/boot_upcalls.h"
#include "textui/graphics.h"
#include "textui/logo_screen.h"
#include "textui/progress_bar.h"
#include "textui/screen.h"

constinit EFI_GRAPHICS_OUTPUT_PROTOCOL* GraphicsOutput = nullptr;
constinit EFI_CONSOLE_CONTROL_PROTOCOL* ConsoleControl = nullptr;
constinit ProgressBarRecord ProgressBar{};

namespace {

// The byte of the password record that turns the quiet-boot logo on.
constexpr UINTN kQuietBootOffset = 80;

EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut() { return SystemTable().ConOut; }

void* ConsoleControlFound() {
  for (ConsoleNotifyRow* const* row = ConsoleNotifyRows(); *row != nullptr; ++row) {
    if ((*row)->MaskBit == kConsoleControl) return (*row)->Interface;
  }
  return nullptr;
}

bool ReadQuietBoot() {
  void* record = nullptr;
  UINTN size = 0;
  const bool quiet = !EFI_ERROR(GetPasswordVariable(&record, &size)) && record != nullptr && size > kQuietBootOffset &&
                     static_cast<const UINT8*>(record)[kQuietBootOffset] != 0;
  IgnoreStatus(FreePoolAndClear(&record));
  return quiet;
}

// A smaller mode is adopted, as its cells fit the buffers; a larger one is
// narrowed to ours unless the logo screen is to keep it.
void FitTextMode() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = ConOut();
  if (out == nullptr || out->Mode == nullptr) return;
  UINTN columns = 0;
  UINTN rows = 0;
  if (EFI_ERROR(out->QueryMode(out, static_cast<UINTN>(out->Mode->Mode), &columns, &rows))) {
    ScreenColumns = kNarrowScreenColumns;
    ScreenRows = kNarrowScreenRows;
    return;
  }
  if (rows < ScreenRows && columns < ScreenColumns) {
    RepackScreenBufferWidth(static_cast<UINT32>(columns));
    ScreenColumns = static_cast<UINT32>(columns);
    ScreenRows = static_cast<UINT32>(rows);
  } else if (rows > ScreenRows && columns > ScreenColumns && !QuietBootActive()) {
    IgnoreStatus(SetPreferredTextMode());
  }
}

void ShowQuietBootLogo() {
  CurrentPostStatus = PostStatus::QuietBootScreen;
  if (ConsoleControl != nullptr) IgnoreStatus(ConsoleControl->SetMode(ConsoleControl, EfiConsoleControlScreenGraphics));
  PostScreenLogoHook();
  ProgressBar.DrawAllowed = true;
  if (ProgressBar.SetUp) IgnoreStatus(AdvanceProgressBar());
}

}  // namespace

EFI_STATUS SetPreferredTextMode() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = ConOut();
  if (out == nullptr || out->Mode == nullptr) return EFI_SUCCESS;
  IgnoreStatus(out->Reset(out, false));
  const UINTN modes = static_cast<UINTN>(std::max(out->Mode->MaxMode, 0));
  UINTN mode = 0;
  for (; mode < modes; ++mode) {
    UINTN columns = 0;
    UINTN rows = 0;
    if (!EFI_ERROR(out->QueryMode(out, mode, &columns, &rows)) && columns == ScreenColumns && rows == ScreenRows) {
      break;
    }
  }
  // Past the last mode SetMode fails too, which leads to mode 0.
  EFI_STATUS status = out->SetMode(out, mode);
  if (!EFI_ERROR(status)) return status;
  ScreenRows = kNarrowScreenRows;
  ScreenColumns = kNarrowScreenColumns;
  return out->SetMode(out, 0);
}

void LocateGraphicsOutput() {
  GraphicsOutput = nullptr;
  const HandleBuffer found = HandleBuffer::Locate(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
  for (EFI_HANDLE handle : found.Handles()) {
    if (HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID) == nullptr) continue;
    // The output of a device, not the first one that happens to be listed.
    GraphicsOutput = HandleProtocolOn<EFI_GRAPHICS_OUTPUT_PROTOCOL>(handle, EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
  }
}

void ClearGraphicsScreen() {
  UINT32 width = 0;
  UINT32 height = 0;
  if (EFI_ERROR(GetScreenResolution(&width, &height))) return;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL black{};
  IgnoreStatus(GraphicsOutput->Blt(GraphicsOutput, &black, EfiBltVideoFill, 0, 0, 0, 0, width, height, 0));
}

void CreateProgressBarRecord() { ProgressBar = {}; }

void InitConsoleAndSignOn() {
  ConsoleControl = static_cast<EFI_CONSOLE_CONTROL_PROTOCOL*>(ConsoleControlFound());
  InitLanguageList();
  SetQuietBoot(ReadQuietBoot());
  FitTextMode();
  PostPasswordCheckHook();
  RedrawPostScreen();
  if (ConOut() != nullptr) ConsoleInitDoneHook();
  StartPostKeyPollTimer();
}

void RedrawPostScreen() {
  if ((Console.Mask & kConsoleGraphicsOutput) != 0 && QuietBootActive()) ShowQuietBootLogo();
  if (ConOut() == nullptr || (QuietBootActive() && GraphicsOutput != nullptr)) return;
  ClearGraphicsScreen();
  InvalidateBgrt();
  ShowPostTextScreen();
}

void CompleteConsoleInit() {
  LoadBootHotKeys();
  if ((Console.Mask & kConsoleGraphicsOutput) != 0) LocateGraphicsOutput();
}

// The text POST screen: the console in text mode, the logo at the top of
// the text area, and the POST messages below it.
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/post_status.h"
#include "engine/upcalls.h"
#include "platform/uefi/firmware_volume2.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/boot_upcalls.h"
#include "textui/graphics.h"
#include "textui/logo_screen.h"
#include "textui/post_messages.h"
#include "textui/screen.h"

namespace {

constexpr UINT32 kCellWidthPixels = 8;
constexpr UINT32 kCellHeightPixels = 19;

void FitTextModeToScreen(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& out) {
  UINTN columns = 0;
  UINTN rows = 0;
  if (out.Mode == nullptr || EFI_ERROR(out.QueryMode(&out, static_cast<UINTN>(out.Mode->Mode), &columns, &rows))) {
    ScreenRows = kNarrowScreenRows;
    ScreenColumns = kNarrowScreenColumns;
  } else if (rows > ScreenRows && columns > ScreenColumns) {
    IgnoreStatus(SetPreferredTextMode());
  }
}

// Draws the logo at the top-left of the centred text area; the text rows it
// covers, 0 without a logo.
UINT32 DrawTextScreenLogo() {
  UINT32 width = 0;
  UINT32 height = 0;
  if (EFI_ERROR(GetScreenResolution(&width, &height))) return 0;
  EFI_HANDLE* handles = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(EngineServices.BootServices->LocateHandleBuffer(ByProtocol, &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID,
                                                                nullptr, &count, &handles))) {
    return 0;
  }
  void* file = nullptr;
  UINTN size = 0;
  UINT32 logoHeight = 0;
  if (!EFI_ERROR(ReadFirmwareVolumeFile(kTextScreenLogoFile, &file, &size, count, handles))) {
    const INT64 x = (static_cast<INT64>(width) - ScreenColumns * kCellWidthPixels) / 2;
    const INT64 y = (static_cast<INT64>(height) - ScreenRows * kCellHeightPixels) / 2;
    UINT32 logoWidth = 0;
    if (EFI_ERROR(DrawImageAtPosition(file, size, ImagePosition::TopLeft, x, y, false, &logoWidth, &logoHeight))) {
      logoHeight = 0;
    }
  }
  IgnoreStatus(FreePoolAndClear(&file));
  InvalidateBgrt();
  return (logoHeight + kCellHeightPixels - 1) / kCellHeightPixels;
}

}  // namespace

void ShowPostTextScreen() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = SystemTable().ConOut;
  if (out == nullptr) return;
  const PostStatus before = CurrentPostStatus;
  if (before <= PostStatus::SetupRunning) CurrentPostStatus = PostStatus::PostScreen;
  if (ConsoleControl != nullptr) IgnoreStatus(ConsoleControl->SetMode(ConsoleControl, EfiConsoleControlScreenText));
  FitTextModeToScreen(*out);
  // Cleared once, before the logo: a later clear would erase it.
  IgnoreStatus(out->EnableCursor(out, false));
  IgnoreStatus(out->SetAttribute(out, kDefaultTextAttribute));
  IgnoreStatus(out->ClearScreen(out));
  NoteConsoleCleared();
  if (CurrentPostStatus > PostStatus::SetupRunning) {
    InvalidateBgrt();
    return;
  }
  const UINT32 logoRows = DrawTextScreenLogo();
  IgnoreStatus(out->EnableCursor(out, false));
  SetPostMessageAreaTop(logoRows);
  PostScreenDrawnHook();
}

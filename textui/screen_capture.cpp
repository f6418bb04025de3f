// The graphics output's mode and whole-screen contents.
#include <algorithm>

#include "engine/engine.h"
#include "engine/upcalls.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/graphics.h"
#include "textui/logo_screen.h"
#include "textui/screen.h"

namespace {

UINT32 Distance(UINT32 a, UINT32 b) { return a > b ? a - b : b - a; }

}  // namespace

EFI_STATUS GetScreenResolution(UINT32* width, UINT32* height) {
  if (width == nullptr || height == nullptr) return EFI_INVALID_PARAMETER;
  if (GraphicsOutput == nullptr || GraphicsOutput->Mode == nullptr || GraphicsOutput->Mode->Info == nullptr) {
    return EFI_NOT_READY;
  }
  *width = GraphicsOutput->Mode->Info->HorizontalResolution;
  *height = GraphicsOutput->Mode->Info->VerticalResolution;
  return EFI_SUCCESS;
}

// On a tie the later mode wins.
void SelectClosestGopMode(UINT32 width, UINT32 height) {
  if (GraphicsOutput == nullptr || GraphicsOutput->Mode == nullptr) return;
  bool found = false;
  UINT32 best = 0;
  UINT32 bestDistance = 0;
  for (UINT32 mode = 0; mode < GraphicsOutput->Mode->MaxMode; ++mode) {
    UINTN size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (EFI_ERROR(GraphicsOutput->QueryMode(GraphicsOutput, mode, &size, &info)) || info == nullptr) continue;
    const UINT32 distance = Distance(width, info->HorizontalResolution) + Distance(height, info->VerticalResolution);
    IgnoreStatus(FreePoolAndClear(&info));
    if (found && distance > bestDistance) continue;
    found = true;
    best = mode;
    bestDistance = distance;
  }
  if (found) IgnoreStatus(GraphicsOutput->SetMode(GraphicsOutput, best));
}

EFI_GRAPHICS_OUTPUT_BLT_PIXEL* CaptureScreenToBlt(UINT32* width, UINT32* height) {
  LocateGraphicsOutput();
  if (width == nullptr || height == nullptr || !QuietBootActive() || EFI_ERROR(GetScreenResolution(width, height))) {
    return nullptr;
  }
  auto* buffer = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(
      EngineAllocatePool(UINTN{*width} * *height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL)));
  if (buffer == nullptr) return nullptr;
  if (EFI_ERROR(GraphicsOutput->Blt(GraphicsOutput, buffer, EfiBltVideoToBltBuffer, 0, 0, 0, 0, *width, *height, 0))) {
    IgnoreStatus(FreePoolAndClear(&buffer));
  }
  return buffer;
}

void RestoreScreenFromBlt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, UINT32 width, UINT32 height) {
  if (buffer == nullptr) return;
  if (ConsoleControl != nullptr) IgnoreStatus(ConsoleControl->SetMode(ConsoleControl, EfiConsoleControlScreenGraphics));
  UINT32 screenWidth = 0;
  UINT32 screenHeight = 0;
  if (!EFI_ERROR(GetScreenResolution(&screenWidth, &screenHeight)) && width != 0 && height != 0) {
    if (width != screenWidth || height != screenHeight) SelectClosestGopMode(width, height);
    if (!EFI_ERROR(GetScreenResolution(&screenWidth, &screenHeight)) && width <= screenWidth &&
        height <= screenHeight) {
      IgnoreStatus(GraphicsOutput->Blt(GraphicsOutput, buffer, EfiBltBufferToVideo, 0, 0, 0, 0, width, height, 0));
    }
  }
  if (SystemTable().ConOut != nullptr && (!QuietBootActive() || GraphicsOutput == nullptr)) {
    InvalidateTextScreen();
    ClearGraphicsScreen();
    InvalidateBgrt();
    ShowPostTextScreen();
  }
  IgnoreStatus(FreePoolAndClear(&buffer));
}

void FillScreenRect(UINT32 x, UINT32 y, UINT32 width, UINT32 height, EFI_GRAPHICS_OUTPUT_BLT_PIXEL pixel) {
  UINT32 screenWidth = 0;
  UINT32 screenHeight = 0;
  if (!QuietBootActive() || EFI_ERROR(GetScreenResolution(&screenWidth, &screenHeight))) return;
  if (x >= screenWidth || y >= screenHeight) return;
  width = std::min(width, screenWidth - x);
  height = std::min(height, screenHeight - y);
  if (width == 0 || height == 0) return;
  IgnoreStatus(GraphicsOutput->Blt(GraphicsOutput, &pixel, EfiBltVideoFill, 0, 0, x, y, width, height, 0));
}

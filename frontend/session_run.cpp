// RunGraphicalSession: the mode, the scale, the pointer, the GUI and the
// reset at the end.
#include "boot/board_hooks.h"
#include "boot/frontend_upcalls.h"
#include "engine/engine.h"
#include "engine/hooks.h"
#include "frontend/page_display.h"
#include "frontend/session.h"
#include "frontend/style_table.h"
#include "gui/compositor.h"
#include "gui/screen_scale.h"
#include "platform/debug_port.h"
#include "platform/hardware.h"
#include "platform/owned.h"

constinit SessionState GraphicalSession;

namespace {

constexpr UINT32 kDesignModeWidth = 1024;
// The reset control register: bit 3 reads as set where the full reset is
// wired, and 0x0E asks for a cold reset through it.
constexpr UINT16 kResetControlPort = 0xCF9;
constexpr UINT8 kResetControlFullReset = 0x08;
constexpr UINT8 kResetControlColdReset = 0x0E;

template <typename Interface>
Interface* Locate(const EFI_GUID& guid) {
  void* found = nullptr;
  if (EFI_ERROR(BootServices().LocateProtocol(&guid, nullptr, &found))) return nullptr;
  return static_cast<Interface*>(found);
}

void TakeScreenSize(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop) {
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = gop->Mode != nullptr ? gop->Mode->Info : nullptr;
  GraphicalSession.width = info != nullptr ? info->HorizontalResolution : ScreenScale::kDesignWidth;
  GraphicalSession.height = info != nullptr ? info->VerticalResolution : ScreenScale::kDesignHeight;
  SetupScreenScale = {GraphicalSession.width, GraphicalSession.height};
  HorizontalScreenScale = static_cast<float>(GraphicalSession.width) / ScreenScale::kDesignWidth;
  VerticalScreenScale = static_cast<float>(GraphicalSession.height) / ScreenScale::kDesignHeight;
}

void ForgetScreenSize() {
  SetupScreenScale = {};
  HorizontalScreenScale = 1.0F;
  VerticalScreenScale = 1.0F;
}

void ClearScreen(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop) {
  auto black = AllocateZeroed<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(UINTN{GraphicalSession.width} * GraphicalSession.height);
  if (!black) return;
  IgnoreStatus(
      gop->Blt(gop, black.Get(), EfiBltBufferToVideo, 0, 0, 0, 0, GraphicalSession.width, GraphicalSession.height, 0));
}

void StartPointer(PLATFORM_POINTER_PROTOCOL* pointer) {
  IgnoreStatus(pointer->SetArea(pointer, 0, 0, GraphicalSession.width, GraphicalSession.height));
  IgnoreStatus(pointer->SetMode(pointer, kPointerSessionMode));
  IgnoreStatus(pointer->SetSpeed(pointer, kPointerSessionSpeed));
}

void ResetAfterSession() {
  BeforeSystemResetHook();
  if ((IoRead8(kResetControlPort) & kResetControlFullReset) != 0) {
    IoWrite8(kResetControlPort, kResetControlColdReset);
    return;
  }
  RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

}  // namespace

void SelectGopMode1024(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop) {
  if (gop == nullptr || gop->Mode == nullptr) return;
  for (UINT32 mode = 0; mode < gop->Mode->MaxMode; ++mode) {
    UINTN size = 0;
    EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
    if (EFI_ERROR(gop->QueryMode(gop, mode, &size, &info)) || info == nullptr) return;
    const bool wide = info->HorizontalResolution == kDesignModeWidth;
    FreePoolBlock(info);
    if (!wide) continue;
    if (gop->Mode->Mode != mode) IgnoreStatus(gop->SetMode(gop, mode));
    return;
  }
}

void SelectGopMode1024() { SelectGopMode1024(Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID)); }

EFI_STATUS RunGraphicalSession() {
  auto* gop = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
  if (gop == nullptr) return EFI_NOT_FOUND;
  // Without the pointer no session starts; the screen is left as it is.
  auto* pointer = Locate<PLATFORM_POINTER_PROTOCOL>(PLATFORM_POINTER_PROTOCOL_GUID);
  if (pointer == nullptr) {
    DebugPortLine("setup: no pointer service");
    return EFI_NOT_FOUND;
  }
  DebugPortLine("setup: graphical session");
  SelectGopMode1024(gop);
  TakeScreenSize(gop);
  GraphicalSession.gop = gop;
  BindScreenBuffer(GetScreenBuffer(), gop);
  StartPointer(pointer);
  SessionPointer device(pointer);
  GetApplication().pointer_device = &device;

  const EFI_STATUS status = BuildAndRunGui();
  DebugPortWrite("setup: session ended ");
  DebugPortHex(static_cast<UINT64>(status));
  DebugPortLine("");

  ClearScreen(gop);
  IgnoreStatus(pointer->Stop(pointer));
  GetApplication().pointer_device = nullptr;
  ReleaseApplication();
  BindScreenBuffer(GetScreenBuffer(), nullptr);
  if (GraphicalSession.initialised != 0) {
    IgnoreStatus(CleanupEngineResources(EFI_SUCCESS));
    EndCsmPolicyHook();
    ReleaseEntrySnapshot();
    GraphicalSession.initialised = 0;
  }
  ForgetScreenSize();
  if (Session.reset_required != 0) ResetAfterSession();
  return status;
}

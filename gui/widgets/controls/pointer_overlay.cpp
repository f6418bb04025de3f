#include "gui/widgets/controls/pointer_overlay.h"

#include <cstring>

#include "gui/compositor.h"
#include "gui/layer.h"
#include "gui/upcalls.h"
#include "gui/widgets/controls/driver_screen_view.h"
#include "platform/services.h"

namespace {

[[clang::no_destroy]] constinit PointerOverlayState Overlay{};

// The board's pointer interface is copied up to here; the rest is ours.
constexpr size_t kPointerCopyBytes = 152;

struct AreaRect {
  INT32 x = 0;
  INT32 y = 0;
  INT32 width = 0;
  INT32 height = 0;

  bool StrictlyInside(int64_t px, int64_t py) const {
    return x < px && px < int64_t{x} + width && y < py && py < int64_t{y} + height;
  }
};

AreaRect ReadArea(OVERLAY_DRIVER_PROTOCOL* driver) {
  AreaRect area;
  IgnoreStatus(driver->GetAreaOrigin(driver, 0, &area.y, &area.x));
  IgnoreStatus(driver->GetAreaSize(driver, &area.width, &area.height));
  return area;
}

EFI_STATUS EFIAPI ForwardQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, UINT32 mode, UINTN* size,
                                   EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* real = GetScreenBuffer().gop;
  if (real == nullptr) return EFI_NOT_FOUND;
  return real->QueryMode(real, mode, size, info);
}

EFI_STATUS EFIAPI ForwardSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, UINT32 mode) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* real = GetScreenBuffer().gop;
  if (real == nullptr) return EFI_NOT_FOUND;
  return real->SetMode(real, mode);
}

EFI_STATUS EFIAPI PointerOverlayBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                                    EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN source_x, UINTN source_y,
                                    UINTN destination_x, UINTN destination_y, UINTN width, UINTN height, UINTN) {
  if (Overlay.view == nullptr || Overlay.view_layer == nullptr) return EFI_NOT_FOUND;
  switch (operation) {
    case EfiBltVideoToBltBuffer:
      return ReadOverlayPixels(buffer, source_x, source_y, width, height);
    case EfiBltBufferToVideo:
      if (buffer == nullptr) {
        Overlay.view_layer->SetVisible(false);
        return EFI_SUCCESS;
      }
      if (!Overlay.view_layer->GetVisible()) Overlay.view_layer->SetVisible(true);
      return WriteOverlayPixels(buffer, destination_x, destination_y, width, height);
    default:
      return EFI_SUCCESS;
  }
}

// Both readers answer for the real pointer while it is inside the area.
bool RealPointerInside(INT32* x, INT32* y, INT32* third) {
  PLATFORM_POINTER_PROTOCOL* real = Overlay.board_pointer;
  if (real == nullptr || EFI_ERROR(real->GetPosition(real, x, y, third))) return false;
  return ReadArea(Overlay.driver).StrictlyInside(*x, *y);
}

EFI_STATUS EFIAPI GetOverlayPointerPosition(PLATFORM_POINTER_PROTOCOL*, INT32* x, INT32* y, INT32* third) {
  if (Overlay.driver == nullptr) return EFI_SUCCESS;
  if (Overlay.driver->Active == 0) return EFI_UNSUPPORTED;
  INT32 real_x = 0;
  INT32 real_y = 0;
  INT32 real_third = 0;
  const bool inside = RealPointerInside(&real_x, &real_y, &real_third);
  *x = inside ? real_x : 0;
  *y = inside ? real_y : 0;
  *third = inside ? real_third : 0;
  return inside ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS EFIAPI GetOverlayPointerButtons(PLATFORM_POINTER_PROTOCOL*, UINT32* state) {
  if (Overlay.driver == nullptr) return EFI_SUCCESS;
  if (Overlay.driver->Active == 0) return EFI_UNSUPPORTED;
  INT32 x = 0;
  INT32 y = 0;
  INT32 third = 0;
  *state = 0;
  if (!RealPointerInside(&x, &y, &third)) return EFI_NOT_READY;
  return Overlay.board_pointer->GetButtons(Overlay.board_pointer, state);
}

void FillInterfaces() {
  Overlay.gop_proxy.QueryMode = ForwardQueryMode;
  Overlay.gop_proxy.SetMode = ForwardSetMode;
  Overlay.gop_proxy.Blt = PointerOverlayBlt;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* real = GetScreenBuffer().gop;
  Overlay.gop_proxy.Mode = real != nullptr ? real->Mode : nullptr;
  void* pointer = nullptr;
  if (!EFI_ERROR(BootServices().LocateProtocol(&PLATFORM_POINTER_PROTOCOL_GUID, nullptr, &pointer))) {
    Overlay.board_pointer = static_cast<PLATFORM_POINTER_PROTOCOL*>(pointer);
    std::memcpy(&Overlay.pointer_copy, Overlay.board_pointer, kPointerCopyBytes);
  }
  Overlay.pointer_copy.GetPosition = GetOverlayPointerPosition;
  Overlay.pointer_copy.GetButtons = GetOverlayPointerButtons;
}

EFI_STATUS LocateDriver() {
  void* driver = nullptr;
  const EFI_STATUS status = BootServices().LocateProtocol(&OVERLAY_DRIVER_PROTOCOL_GUID, nullptr, &driver);
  if (EFI_ERROR(status)) return status;
  Overlay.driver = static_cast<OVERLAY_DRIVER_PROTOCOL*>(driver);
  FillInterfaces();
  IgnoreStatus(Overlay.driver->SetPointer(Overlay.driver, &Overlay.pointer_copy));
  IgnoreStatus(Overlay.driver->SetGraphicsOutput(Overlay.driver, &Overlay.gop_proxy, 1));
  IgnoreStatus(Overlay.driver->Start(Overlay.driver));
  return EFI_SUCCESS;
}

void CreateView() {
  CCompositor& compositor = GetCompositor();
  if (compositor.root_layer == nullptr) return;
  auto* view = new CDriverScreenView(compositor.root_layer, Overlay.driver);
  view->Release();  // the creator's reference; the desktop keeps the view
  Overlay.view = view;
  Overlay.view_layer = view->GetLayer();
  if (compositor.cursor_layer != nullptr) compositor.cursor_layer->BringToFront();
}

void TakeDriverDown() {
  OVERLAY_DRIVER_PROTOCOL* driver = Overlay.driver;
  IgnoreStatus(driver->Deactivate(driver));
  IgnoreStatus(driver->Shutdown(driver));
  IgnoreStatus(driver->SetGraphicsOutput(driver, nullptr, 0));
  Overlay.driver = nullptr;
}

}  // namespace

PointerOverlayState& GetPointerOverlay() { return Overlay; }

EFI_STATUS StartPointerOverlay() {
  if (Overlay.driver == nullptr) {
    const EFI_STATUS status = LocateDriver();
    if (EFI_ERROR(status)) return status;
  }
  if (Overlay.view != nullptr) return EFI_SUCCESS;
  CreateView();
  if (Overlay.view != nullptr && Overlay.view_layer != nullptr) return EFI_SUCCESS;
  TakeDriverDown();
  return EFI_NOT_FOUND;
}

void ShowPointerOverlay() {
  if (Overlay.view == nullptr || Overlay.view_layer == nullptr || Overlay.driver == nullptr) return;
  IgnoreStatus(Overlay.driver->Activate(Overlay.driver));
  Overlay.view_layer->SetVisible(true);
  Overlay.view->Update(true, nullptr, 0);
}

EFI_STATUS TogglePointer() {
  const EFI_STATUS status = StartPointerOverlay();
  if (EFI_ERROR(status)) return status;
  if (Overlay.driver->Active == 0) {
    ShowPointerOverlay();
    Overlay.view_layer->BringToFront();
    Overlay.toggled_on = 1;
  } else {
    IgnoreStatus(Overlay.driver->Deactivate(Overlay.driver));
    Overlay.view_layer->SendToBack();
    Overlay.toggled_on = 0;
  }
  return EFI_SUCCESS;
}

void StopPointerOverlay() {
  if (Overlay.shown_by_edit_box != 0) {
    if (Overlay.driver != nullptr) IgnoreStatus(Overlay.driver->Deactivate(Overlay.driver));
    Overlay.shown_by_edit_box = 0;
    if (Overlay.view_layer != nullptr) Overlay.view_layer->SendToBack();
  }
  if (Overlay.driver != nullptr) IgnoreStatus(Overlay.driver->SetInputMode(Overlay.driver, OverlayInputMode::kNone));
}

bool IsPointInPointerArea(int32_t x, int32_t y) {
  OVERLAY_DRIVER_PROTOCOL* driver = Overlay.driver;
  if (driver == nullptr) return false;
  const bool inside = driver->Active != 0 && ReadArea(driver).StrictlyInside(x, y) &&
                      (Overlay.view == nullptr || !Overlay.view->Dragged());
  IgnoreStatus(driver->SetPointer(driver, inside ? &Overlay.pointer_copy : nullptr));
  return inside;
}

void ForgetDriverScreenView(const CDriverScreenView* view) {
  if (Overlay.view != view) return;
  Overlay.view = nullptr;
  Overlay.view_layer = nullptr;
}

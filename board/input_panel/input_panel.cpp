/*
 * Turns the calls of an overlay protocol into drawing and hit testing, with all state kept in one
 * InputPanelService that each entry reaches from its protocol pointer. SetPointer drives the
 * lighting of keys: it reads the button and position, maps the point to a key, and redraws the
 * keys that changed. Whole pictures leave by two ways, through FetchPicture into the caller's
 * buffer or through SetInputMode straight to the graphics output. Start centres the area only when
 * SetGraphicsOutput has already supplied an output.
 */
#include "board/input_panel/input_panel.h"

#include <array>
#include <cstddef>

#include "board/input_panel/panel_picture.h"
#include "platform/owned.h"
#include "platform/services.h"

namespace {

// The protocol is the first member, so its address is also the service's address. The assertion
// stops the build if a field is ever put before it, which would make this cast point at the wrong
// memory.
InputPanelService &ServiceOf(OVERLAY_DRIVER_PROTOCOL *self) {
  static_assert(offsetof(InputPanelService, protocol) == 0);
  return *reinterpret_cast<InputPanelService *>(self);
}

// Sends one key, as it looks now, to its place on the screen.
void ShowKey(InputPanelService &service, INT32 index) {
  // Without an output or while inactive nothing is sent, but the state the caller changed stays
  // changed and shows in the next full picture.
  if (service.gop == nullptr || service.protocol.Active == 0) return;
  std::array<uint32_t, kKeyPixels> key{};
  DrawPanelKey(key, index, PanelKeyLook(index, service.mode, service.pressed));
  // Key 5 sits in column 1, row 1, so its corner is 8 + 56 = 64 right of and 8 + 40 = 48 below the
  // area's corner.
  const INT32 left = service.x + PanelKeyX(index);
  const INT32 top = service.y + PanelKeyY(index);
  IgnoreStatus(service.gop->Blt(service.gop, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(key.data()),
                                EfiBltBufferToVideo, 0, 0, static_cast<UINTN>(left), static_cast<UINTN>(top), kKeyWidth,
                                kKeyHeight, 0));
}

void Press(InputPanelService &service, std::optional<INT32> key) {
  // Polls repeat while a button is held; an unchanged key, or still no key, costs no drawing.
  if (key == service.pressed) return;
  const std::optional<INT32> before = service.pressed;
  // Stored before the redraws, because ShowKey takes each key's look from this field: the old key
  // then comes out normal and the new one lit.
  service.pressed = key;
  if (before) ShowKey(service, *before);
  if (key) ShowKey(service, *key);
}

// The key in reach under the held left button, read through setup's
// pointer, which answers only inside the area.
std::optional<INT32> HeldKey(InputPanelService &service) {
  // Used without a null check, so the caller must have stored a pointer first, as SetPointer does.
  PLATFORM_POINTER_PROTOCOL *pointer = service.pointer;
  UINT32 buttons = 0;
  if (EFI_ERROR(pointer->GetButtons(pointer, &buttons))) return std::nullopt;
  // An exact match: any other value, even one that includes the left button, counts as no key
  // held.
  if (buttons != static_cast<UINT32>(PointerButtonCode::kLeftHeld)) return std::nullopt;
  INT32 x = 0;
  INT32 y = 0;
  INT32 third = 0;
  if (EFI_ERROR(pointer->GetPosition(pointer, &x, &y, &third))) return std::nullopt;
  // The screen point is made relative to the area. A point 70 right and 50 down gives column 62 /
  // 56 = 1 and row 42 / 40 = 1, which is key 5; one 60 right falls in the gap after column 0 and
  // gives none.
  const std::optional<INT32> key = PanelKeyAt(x - service.x, y - service.y);
  // Passing no pressed key asks only whether the key is in reach, so a dimmed key never lights.
  if (!key || PanelKeyLook(*key, service.mode, std::nullopt) == KeyLook::kDimmed) return std::nullopt;
  return key;
}

// The area starts centred, above the bottom of the screen.
void PlaceArea(InputPanelService &service) {
  const EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE *mode = service.gop != nullptr ? service.gop->Mode : nullptr;
  // With no mode to read, the corner keeps the value it had.
  if (mode == nullptr || mode->Info == nullptr) return;
  // The panel is 236 x 172 pixels, so a 1024 x 768 screen puts the corner at x = (1024 - 236) / 2
  // = 394 and y = 768 - 172 - 96 = 500.
  service.x = (static_cast<INT32>(mode->Info->HorizontalResolution) - kPanelWidth) / 2;
  service.y = static_cast<INT32>(mode->Info->VerticalResolution) - kPanelHeight - kPanelBottomRoom;
}

EFI_STATUS EFIAPI Start(OVERLAY_DRIVER_PROTOCOL *self) {
  PlaceArea(ServiceOf(self));
  return EFI_SUCCESS;
}

// Takes y before x, as MoveArea does; swapping them would still compile, since both have the same
// type.
EFI_STATUS EFIAPI GetOrigin(OVERLAY_DRIVER_PROTOCOL *self, UINTN, INT32 *y, INT32 *x) {
  if (x == nullptr || y == nullptr) return EFI_INVALID_PARAMETER;
  *x = ServiceOf(self).x;
  *y = ServiceOf(self).y;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Activate(OVERLAY_DRIVER_PROTOCOL *self) {
  self->Active = 1;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Deactivate(OVERLAY_DRIVER_PROTOCOL *self) {
  InputPanelService &service = ServiceOf(self);
  self->Active = 0;
  // Cleared without a redraw, so that a key held at this moment is not shown lit when the panel is
  // next activated.
  service.pressed.reset();
  return EFI_SUCCESS;
}

// A new kind of value changes which keys are in reach: the picture is sent
// again whole.
EFI_STATUS EFIAPI SetInputMode(OVERLAY_DRIVER_PROTOCOL *self, OverlayInputMode mode) {
  InputPanelService &service = ServiceOf(self);
  if (service.mode == mode) return EFI_SUCCESS;
  // Stored even when nothing can be drawn now, so a later FetchPicture shows the right keys
  // dimmed.
  service.mode = mode;
  if (service.gop == nullptr || self->Active == 0) return EFI_SUCCESS;
  // The picture takes 40592 pixels of four bytes, about 159 KB, which is too much for a firmware
  // stack; a single key fits there.
  PoolPtr<uint32_t> picture = AllocateZeroed<uint32_t>(kPanelPixels);
  if (!picture) return EFI_OUT_OF_RESOURCES;
  DrawPanelPicture({picture.Get(), kPanelPixels}, service.mode, service.pressed);
  return service.gop->Blt(service.gop, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL *>(picture.Get()),
                          EfiBltBufferToVideo, 0, 0, static_cast<UINTN>(service.x), static_cast<UINTN>(service.y),
                          kPanelWidth, kPanelHeight, 0);
}

EFI_STATUS EFIAPI GetAreaSize(OVERLAY_DRIVER_PROTOCOL *, INT32 *width, INT32 *height) {
  if (width == nullptr || height == nullptr) return EFI_INVALID_PARAMETER;
  *width = kPanelWidth;
  *height = kPanelHeight;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI MoveArea(OVERLAY_DRIVER_PROTOCOL *self, UINTN, INT32 y, INT32 x) {
  // Only the corner moves and nothing is redrawn; later key drawing and hit tests use the new
  // place.
  ServiceOf(self).x = x;
  ServiceOf(self).y = y;
  return EFI_SUCCESS;
}

// Setup hands the pointer over on each poll while it is inside the area,
// and takes it back (null) when it leaves.
EFI_STATUS EFIAPI SetPointer(OVERLAY_DRIVER_PROTOCOL *self, PLATFORM_POINTER_PROTOCOL *pointer) {
  InputPanelService &service = ServiceOf(self);
  // Must come before Press, because HeldKey reads the pointer from the service.
  service.pointer = pointer;
  Press(service, pointer != nullptr && self->Active != 0 ? HeldKey(service) : std::nullopt);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Shutdown(OVERLAY_DRIVER_PROTOCOL *self) {
  InputPanelService &service = ServiceOf(self);
  self->Active = 0;
  service.pointer = nullptr;
  service.pressed.reset();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetGraphicsOutput(OVERLAY_DRIVER_PROTOCOL *self, EFI_GRAPHICS_OUTPUT_PROTOCOL *gop, UINT8 given) {
  // A zero flag drops the output whatever pointer comes with it, and key drawing then stops.
  ServiceOf(self).gop = given != 0 ? gop : nullptr;
  return EFI_SUCCESS;
}

// The caller's buffer holds the area's width x height pixels.
EFI_STATUS EFIAPI FetchPicture(OVERLAY_DRIVER_PROTOCOL *self, void **buffer) {
  if (buffer == nullptr || *buffer == nullptr) return EFI_INVALID_PARAMETER;
  InputPanelService &service = ServiceOf(self);
  // The protocol passes no buffer size, so the span simply assumes the full kPanelPixels; the
  // caller sizes its buffer from GetAreaSize.
  DrawPanelPicture({static_cast<uint32_t *>(*buffer), kPanelPixels}, service.mode, service.pressed);
  return EFI_SUCCESS;
}

}  // namespace

// The firmware keeps a pointer into the service, so it must stay at its address for as long as the
// protocol is installed.
EFI_STATUS InstallInputPanel(InputPanelService &service) {
  service = InputPanelService{};
  OVERLAY_DRIVER_PROTOCOL &protocol = service.protocol;
  protocol.Start = Start;
  protocol.GetAreaOrigin = GetOrigin;
  protocol.Activate = Activate;
  protocol.Deactivate = Deactivate;
  protocol.SetInputMode = SetInputMode;
  protocol.GetAreaSize = GetAreaSize;
  protocol.MoveArea = MoveArea;
  protocol.GetPictureOrigin = GetOrigin;  // the window reads the same corner
  protocol.SetPointer = SetPointer;
  protocol.Shutdown = Shutdown;
  protocol.SetGraphicsOutput = SetGraphicsOutput;
  protocol.FetchPicture = FetchPicture;
  EFI_HANDLE handle = nullptr;
  return BootServices().InstallProtocolInterface(&handle, &OVERLAY_DRIVER_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &service.protocol);
}

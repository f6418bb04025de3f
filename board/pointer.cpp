#include "board/pointer.h"

#include <algorithm>

#include "platform/owned.h"

namespace {

// The area until the session sets its own: the design's screen.
constexpr INT32 kDefaultWidth = 1024;
constexpr INT32 kDefaultHeight = 768;
// A mouse's counts become pixels at this many pixels per millimetre for
// each step of speed; a mouse that gives no resolution moves a pixel a count.
constexpr INT64 kPixelsPerMillimetrePerSpeed = 2;
constexpr UINT32 kDefaultSpeed = 2;
// Sides beyond any screen, refused so that the arithmetic stays in range.
constexpr UINT32 kLargestSide = 0x7FFF;
// Wheel steps kept when the session falls behind the wheel.
constexpr INT32 kMostWheelSteps = 8;
// About a second of session passes without news counts as idle.
constexpr UINT32 kIdleRefreshes = 60;

// The service that the members serve, whatever interface they are called
// through.
constinit PointerService* Installed = nullptr;

void Clamp(PointerService& s) {
  s.x = std::clamp(s.x, s.left, s.left + std::max(s.width, 1) - 1);
  s.y = std::clamp(s.y, s.top, s.top + std::max(s.height, 1) - 1);
}

void Centre(PointerService& s) {
  s.x = s.left + s.width / 2;
  s.y = s.top + s.height / 2;
}

// Where `offset` in [0, range] falls on an axis of `size` pixels.
INT32 ScaleOffset(UINT64 offset, UINT64 range, INT32 size) {
  if (range == 0 || size <= 1) return 0;
  // Ranges beyond 32 bits lose their low bits rather than overflow.
  while (range > 0xFFFFFFFFU) {
    range >>= 1;
    offset >>= 1;
  }
  return static_cast<INT32>(std::min(offset, range) * static_cast<UINT64>(size - 1) / range);
}

// Where `value` in [low, high] falls on an axis of `size` pixels.
INT32 Scale(UINT64 value, UINT64 low, UINT64 high, INT32 size) {
  if (high <= low) return 0;
  return ScaleOffset(std::clamp(value, low, high) - low, high - low, size);
}

INT32 ScaleField(INT32 value, const tablet::ReportField& field, INT32 size) {
  const INT64 low = field.logical_min;
  const INT64 high = field.logical_max;
  return ScaleOffset(static_cast<UINT64>(std::clamp<INT64>(value, low, high) - low), static_cast<UINT64>(high - low),
                     size);
}

INT32 Pixels(INT32 counts, UINT64 resolution, UINT32 speed) {
  const INT64 scaled = static_cast<INT64>(counts) * kPixelsPerMillimetrePerSpeed * speed;
  if (resolution == 0) return counts;
  return static_cast<INT32>(scaled / static_cast<INT64>(std::min<UINT64>(resolution, INT32{0x7FFFFFFF})));
}

UINT32 HeldCode(bool left, bool right) {
  if (left) return static_cast<UINT32>(PointerButtonCode::kLeftHeld);
  if (right) return static_cast<UINT32>(PointerButtonCode::kRightHeld);
  return 0;
}

constexpr bool IsWheel(UINT32 code) {
  return code == static_cast<UINT32>(PointerButtonCode::kWheelUp) ||
         code == static_cast<UINT32>(PointerButtonCode::kWheelDown);
}

// The base firmware's console splitter offers both pointer protocols
// whether or not any device joins them, so the tablet is looked for on
// every refresh until it is read, before and beside them.
void FindDevice(PointerService& s) {
  if (FindUsbTablet(s.usb)) {
    s.absolute = nullptr;
    s.simple = nullptr;
    return;
  }
  if (s.absolute != nullptr || s.simple != nullptr) return;
  s.absolute = LocateProtocolInterface<EFI_ABSOLUTE_POINTER_PROTOCOL>(EFI_ABSOLUTE_POINTER_PROTOCOL_GUID);
  if (s.absolute != nullptr && s.absolute->Mode == nullptr) s.absolute = nullptr;
  if (s.absolute == nullptr) {
    s.simple = LocateProtocolInterface<EFI_SIMPLE_POINTER_PROTOCOL>(EFI_SIMPLE_POINTER_PROTOCOL_GUID);
  }
}

// Reports the wheel one step a refresh, each after a refresh that reported
// the buttons, and otherwise the buttons held.
void NextCode(PointerService& s) {
  if (s.wheel_steps == 0 || IsWheel(s.code)) {
    s.code = s.held;
    return;
  }
  const bool up = s.wheel_steps > 0;
  s.code = static_cast<UINT32>(up ? PointerButtonCode::kWheelUp : PointerButtonCode::kWheelDown);
  s.wheel_steps += up ? -1 : 1;
}

bool ReadTablet(PointerService& s) {
  if (s.usb.failed) {
    // A transfer that failed is ended; the next refresh starts another.
    ReleaseUsbTablet(s.usb);
    s.held = 0;
    s.held_now = 0;
    s.wheel_steps = 0;
    s.code = 0;
    return false;
  }
  const std::optional<UsbTabletState> state = TakeUsbTabletState(s.usb);
  const bool news = state && state->news;
  if (news) {
    const tablet::TabletSample& sample = state->sample;
    s.x = s.left + ScaleField(sample.x, s.usb.layout.x, s.width);
    s.y = s.top + ScaleField(sample.y, s.usb.layout.y, s.height);
    s.held_now = HeldCode(sample.left, sample.right);
    // A click over before this refresh still counts once.
    s.held = s.held_now != 0 ? s.held_now : HeldCode(state->left_pressed, state->right_pressed);
    s.wheel_steps = std::clamp(s.wheel_steps + sample.wheel, -kMostWheelSteps, kMostWheelSteps);
  } else {
    s.held = s.held_now;
  }
  NextCode(s);
  return news || s.code != s.held_now;
}

bool ReadAbsolute(PointerService& s) {
  EFI_ABSOLUTE_POINTER_STATE state{};
  if (EFI_ERROR(s.absolute->GetState(s.absolute, &state))) return false;
  const EFI_ABSOLUTE_POINTER_MODE& mode = *s.absolute->Mode;
  s.x = s.left + Scale(state.CurrentX, mode.AbsoluteMinX, mode.AbsoluteMaxX, s.width);
  s.y = s.top + Scale(state.CurrentY, mode.AbsoluteMinY, mode.AbsoluteMaxY, s.height);
  s.code = HeldCode((state.ActiveButtons & EFI_ABSP_TouchActive) != 0, (state.ActiveButtons & EFI_ABS_AltActive) != 0);
  return true;
}

bool ReadSimple(PointerService& s) {
  EFI_SIMPLE_POINTER_STATE state{};
  if (EFI_ERROR(s.simple->GetState(s.simple, &state))) return false;
  const EFI_SIMPLE_POINTER_MODE* mode = s.simple->Mode;
  s.x += Pixels(state.RelativeMovementX, mode != nullptr ? mode->ResolutionX : 0, s.speed);
  s.y += Pixels(state.RelativeMovementY, mode != nullptr ? mode->ResolutionY : 0, s.speed);
  Clamp(s);
  // A wheel turn is reported for the one read that saw it; away from the
  // user scrolls up.
  if (state.RelativeMovementZ > 0) {
    s.code = static_cast<UINT32>(PointerButtonCode::kWheelUp);
  } else if (state.RelativeMovementZ < 0) {
    s.code = static_cast<UINT32>(PointerButtonCode::kWheelDown);
  } else {
    s.code = HeldCode(state.LeftButton != 0, state.RightButton != 0);
  }
  return true;
}

EFI_STATUS EFIAPI Refresh(PLATFORM_POINTER_PROTOCOL* self) {
  if (self == nullptr || Installed == nullptr) return EFI_INVALID_PARAMETER;
  PointerService& s = *Installed;
  if (s.suspended) return EFI_SUCCESS;
  FindDevice(s);
  bool news = false;
  if (s.usb.io != nullptr) {
    news = ReadTablet(s);
  } else if (s.absolute != nullptr) {
    news = ReadAbsolute(s);
  } else if (s.simple != nullptr) {
    news = ReadSimple(s);
  }
  s.still_refreshes = news ? 0 : s.still_refreshes + (s.still_refreshes < kIdleRefreshes ? 1 : 0);
  // A mouse's wheel turn is not repeated by a read that saw none.
  if (!news && s.usb.io == nullptr && IsWheel(s.code)) s.code = 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetArea(PLATFORM_POINTER_PROTOCOL* self, INT32 x, INT32 y, UINT32 width, UINT32 height) {
  if (self == nullptr || Installed == nullptr || width == 0 || height == 0 || width > kLargestSide ||
      height > kLargestSide) {
    return EFI_INVALID_PARAMETER;
  }
  PointerService& s = *Installed;
  s.left = x;
  s.top = y;
  s.width = static_cast<INT32>(width);
  s.height = static_cast<INT32>(height);
  Centre(s);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Resume(PLATFORM_POINTER_PROTOCOL* self) {
  if (self == nullptr || Installed == nullptr) return EFI_INVALID_PARAMETER;
  Installed->suspended = false;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Suspend(PLATFORM_POINTER_PROTOCOL* self) {
  if (self == nullptr || Installed == nullptr) return EFI_INVALID_PARAMETER;
  Installed->suspended = true;
  Installed->code = 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPosition(PLATFORM_POINTER_PROTOCOL* self, INT32* x, INT32* y, INT32* third) {
  if (self == nullptr || Installed == nullptr || x == nullptr || y == nullptr) return EFI_INVALID_PARAMETER;
  *x = Installed->x;
  *y = Installed->y;
  // The board has no third axis to report.
  if (third != nullptr) *third = 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetMode(PLATFORM_POINTER_PROTOCOL* self, UINT32 mode) {
  if (self == nullptr || Installed == nullptr) return EFI_INVALID_PARAMETER;
  Installed->mode = mode;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetButtons(PLATFORM_POINTER_PROTOCOL* self, UINT32* code) {
  if (self == nullptr || Installed == nullptr || code == nullptr) return EFI_INVALID_PARAMETER;
  *code = Installed->code;
  return EFI_SUCCESS;
}

// Lets go of the device, so that the next session finds the one present
// then; the position stays.
EFI_STATUS EFIAPI Stop(PLATFORM_POINTER_PROTOCOL* self) {
  if (self == nullptr || Installed == nullptr) return EFI_INVALID_PARAMETER;
  PointerService& s = *Installed;
  ReleaseUsbTablet(s.usb);
  s.absolute = nullptr;
  s.simple = nullptr;
  s.code = 0;
  s.held = 0;
  s.held_now = 0;
  s.wheel_steps = 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetSpeed(PLATFORM_POINTER_PROTOCOL* self, UINT32 speed) {
  if (self == nullptr || Installed == nullptr || speed == 0) return EFI_INVALID_PARAMETER;
  Installed->speed = speed;
  return EFI_SUCCESS;
}

UINT8 EFIAPI IsIdle(PLATFORM_POINTER_PROTOCOL* self) {
  return self != nullptr && Installed != nullptr && Installed->still_refreshes >= kIdleRefreshes ? 1 : 0;
}

}  // namespace

EFI_STATUS InstallPointer(PointerService& service) {
  service = PointerService{};
  Installed = &service;
  service.protocol.Refresh = Refresh;
  service.protocol.SetArea = SetArea;
  service.protocol.Resume = Resume;
  service.protocol.Suspend = Suspend;
  service.protocol.GetPosition = GetPosition;
  service.protocol.SetMode = SetMode;
  service.protocol.GetButtons = GetButtons;
  service.protocol.Stop = Stop;
  service.protocol.SetSpeed = SetSpeed;
  service.protocol.IsIdle = IsIdle;
  service.width = kDefaultWidth;
  service.height = kDefaultHeight;
  service.speed = kDefaultSpeed;
  Centre(service);
  EFI_HANDLE handle = nullptr;
  return BootServices().InstallProtocolInterface(&handle, &PLATFORM_POINTER_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &service.protocol);
}

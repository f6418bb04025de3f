// The board's pointer, polled once a pass of the event loop.
#include "frontend/session.h"

SessionPointer::SessionPointer(PLATFORM_POINTER_PROTOCOL* pointer) {
  protocol = pointer;
  if (pointer == nullptr) return;
  INT32 third = 0;
  IgnoreStatus(pointer->Refresh(pointer));
  IgnoreStatus(pointer->GetPosition(pointer, &last_x_, &last_y_, &third));
  IgnoreStatus(pointer->GetButtons(pointer, &last_code_));
}

EFI_STATUS SessionPointer::GetPointerState(PointerStateRecord* state) {
  PLATFORM_POINTER_PROTOCOL* pointer = protocol;
  if (pointer == nullptr) return EFI_DEVICE_ERROR;
  INT32 x = 0;
  INT32 y = 0;
  INT32 third = 0;
  IgnoreStatus(pointer->Refresh(pointer));
  IgnoreStatus(pointer->GetPosition(pointer, &x, &y, &third));
  UINT32 code = 0;
  IgnoreStatus(pointer->GetButtons(pointer, &code));
  if (x == last_x_ && y == last_y_ && code == last_code_) return EFI_NOT_READY;
  last_x_ = x;
  last_y_ = y;
  last_code_ = code;
  *state = PointerStateRecord{x, y, 0, 0, 0, 0, 0};
  switch (static_cast<PointerButtonCode>(code)) {
    case PointerButtonCode::kLeftHeld:
      state->left_held = 1;
      break;
    case PointerButtonCode::kActivate:
      state->activate = 1;
      break;
    case PointerButtonCode::kRightHeld:
      state->right_held = 1;
      break;
    case PointerButtonCode::kWheelDown:
      state->wheel_down = 1;
      break;
    case PointerButtonCode::kWheelUp:
      state->wheel_up = 1;
      break;
  }
  return EFI_SUCCESS;
}

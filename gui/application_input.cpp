// The application's input steps: one key a pass, pointer reports through
// the button state machine, and the listener calls they turn into.
#include "build_settings.h"
#include "engine/hooks.h"
#include "gui/application.h"
#include "gui/bench/setup_timing.h"
#include "gui/compositor.h"
#include "gui/layer.h"
#include "gui/pointer_dispatcher.h"

namespace {

constexpr int32_t kNoClickPressPosition = 100;

bool ReadKeyCode(KEY_CODE_PROTOCOL* protocol, KeyEventRecord* record) {
  if (protocol->ReadKey(protocol, record) != EFI_SUCCESS) return false;
  return !IsModifierReport(*record);
}

int32_t PollKeyCode(CApplication& app) {
  if (!ReadKeyCode(app.key_code, &app.last_key)) return -1;
  // One key a pass: what queued up behind it is dropped, so a held key
  // cannot flood the pass with work.
  KeyEventRecord scratch{};
  while (ReadKeyCode(app.key_code, &scratch)) {
  }
  DispatchKeyToListeners(app);
  return 0;
}

int32_t PollTextInputEx(CApplication& app) {
  if (app.text_input_ex->ReadKeyStrokeEx(app.text_input_ex, &app.text_input_key) != EFI_SUCCESS) {
    return -1;
  }
  app.last_key.KeyData = app.text_input_key;
  DispatchKeyToListeners(app);
  return 0;
}

template <typename Call>
void ToEachPointerListener(CApplication& app, Call call) {
  for (CPointerListener* listener : app.pointer_listeners) {
    if (listener != nullptr) (listener->*call)(app.pointer_x, app.pointer_y, 0);
  }
}

void DispatchWheel(CApplication& app, UINT16 scan) {
  app.last_key.KeyData.Key.ScanCode = scan;
  app.last_key.KeyData.Key.UnicodeChar = CHAR_NULL;
  DispatchKeyToListeners(app);
}

void SetButtons(CApplication& app, uint8_t left, uint8_t activate, uint8_t right) {
  app.left_held = left;
  app.activate_seen = activate;
  app.right_held = right;
}

void MoveCursor(CApplication& app) {
  CLayer* cursor = GetCompositor().cursor_layer;
  if (cursor == nullptr) return;
  cursor->SetX(app.pointer_x);
  cursor->SetY(app.pointer_y);
}

}  // namespace

int32_t PollKeyboard(CApplication& app) {
  if (app.key_code != nullptr) return PollKeyCode(app);
  if (app.text_input_ex != nullptr) return PollTextInputEx(app);
  return -1;
}

void DispatchKeyToListeners(CApplication& app) {
  const KeyEventRecord copy = app.last_key;
  if constexpr (kSetupTiming) NoteKeyRead(copy);
  const UINT32 action = MapKeyToActionHook(copy);
  for (CKeyListener* listener : app.key_listeners) {
    if (listener != nullptr) static_cast<void>(listener->OnKey(action));
  }
}

int32_t PollPointer(CApplication& app) {
  if (app.pointer_device == nullptr) return -1;
  PointerStateRecord& state = app.pointer_state;
  if (EFI_ERROR(app.pointer_device->GetPointerState(&state))) return -1;
  if (state.wheel_up != 0) {
    DispatchWheel(app, SCAN_UP);
    return 0;
  }
  if (state.wheel_down != 0) {
    DispatchWheel(app, SCAN_DOWN);
    return 0;
  }
  app.pointer_x = state.x;
  app.pointer_y = state.y;
  if (state.left_held != 0) {
    OnLeftButtonState(app);
  } else if (state.right_held != 0) {
    OnRightButtonState(app);
  } else if (state.activate != 0) {
    OnActivateState(app);
  } else {
    OnNoButtonState(app);
  }
  MoveCursor(app);
  return 0;
}

void OnLeftButtonState(CApplication& app) {
  ToEachPointerListener(app,
                        app.left_held != 0 ? &CPointerListener::OnPointerMove : &CPointerListener::OnLeftButtonDown);
  if (app.right_held != 0) ToEachPointerListener(app, &CPointerListener::OnRightButtonUp);
  SetButtons(app, 1, 0, 0);
}

void OnRightButtonState(CApplication& app) {
  ToEachPointerListener(app,
                        app.right_held != 0 ? &CPointerListener::OnPointerMove : &CPointerListener::OnRightButtonDown);
  if (app.left_held != 0) ToEachPointerListener(app, &CPointerListener::OnLeftButtonUp);
  SetButtons(app, 0, 0, 1);
}

void OnActivateState(CApplication& app) {
  ToEachPointerListener(app, &CPointerListener::OnPointerActivate);
  if (app.right_held != 0) ToEachPointerListener(app, &CPointerListener::OnRightButtonUp);
  SetButtons(app, 0, 1, 0);
}

void OnNoButtonState(CApplication& app) {
  if (app.left_held != 0) ToEachPointerListener(app, &CPointerListener::OnLeftButtonUp);
  if (app.right_held != 0) ToEachPointerListener(app, &CPointerListener::OnRightButtonUp);
  ToEachPointerListener(app, &CPointerListener::OnPointerMove);
  SetButtons(app, 0, 0, 0);
}

void CancelPointerTracking(CApplication& app) {
  CPointerDispatcher& dispatcher = GetPointerDispatcher();
  const PressRecord saved = dispatcher.press;
  dispatcher.press = {kNoClickPressPosition, kNoClickPressPosition, true};
  if (app.pointer_listeners[0] != nullptr) app.pointer_listeners[0]->OnLeftButtonUp(0, 0, 0);
  for (size_t i = 1; i < app.pointer_listeners.size(); ++i) {
    CPointerListener* tracker = app.pointer_listeners[i];
    if (tracker == nullptr) continue;
    dispatcher.press = {kNoClickPressPosition, kNoClickPressPosition, true};
    tracker->OnLeftButtonUp(0, 0, 0);
    app.pointer_listeners[i] = nullptr;
  }
  dispatcher.press = saved;
}

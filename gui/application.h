// The application object of the graphical runtime: the input devices, the
// listener, timer and paint-subscriber slots, and the two polled loops. The
// session loop runs once per setup session; dialogs nest the modal loop in
// one of its passes. Slots only borrow; each owner empties its own slot.
#pragma once

#include <array>
#include <cstdint>

#include "gui/listeners.h"
#include "platform/board/key_code.h"
#include "platform/board/pointer.h"
#include "platform/uefi/simple_text_in.h"

// One pointer report; at most one of the flags is set.
struct PointerStateRecord {
  int32_t x;
  int32_t y;
  uint8_t left_held;
  uint8_t right_held;
  uint8_t activate;
  uint8_t wheel_up;
  uint8_t wheel_down;
};

// The pointer source that the front end creates for a session: it polls the
// board's pointer and reports EFI_NOT_READY when nothing changed.
class CPointerDevice {
 public:
  virtual EFI_STATUS GetPointerState(PointerStateRecord* state) = 0;
  // The board's protocol, whose per-pass member the session loop calls.
  PLATFORM_POINTER_PROTOCOL* protocol = nullptr;

 protected:
  ~CPointerDevice() = default;
};

inline constexpr int kKeyListenerSlots = 5;
inline constexpr int kPointerListenerSlots = 5;
inline constexpr int kApplicationTimerSlots = 20;
inline constexpr int kPaintSubscriberSlots = 10;

struct ApplicationTimerEntry {
  CTimerClient* client;
  int32_t period_ms;
  int64_t last_ms;
};

struct PaintSubscriberEntry {
  CPaintSubscriber* subscriber;
  PaintEvent event;
  uint32_t value;
};

struct CApplication {
  uint8_t stop = 0;
  uint8_t modal_done = 0;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* text_input_ex = nullptr;
  KEY_CODE_PROTOCOL* key_code = nullptr;
  EFI_KEY_DATA text_input_key{};
  KeyEventRecord last_key{};
  uint8_t paint_request = 0;
  uint8_t flush_request = 0;
  uint8_t animate_request = 0;
  int32_t pointer_x = 0;
  int32_t pointer_y = 0;
  uint8_t left_held = 0;
  uint8_t activate_seen = 0;
  uint8_t right_held = 0;
  std::array<CKeyListener*, kKeyListenerSlots> key_listeners{};
  std::array<CPointerListener*, kPointerListenerSlots> pointer_listeners{};
  std::array<ApplicationTimerEntry, kApplicationTimerSlots> timers{};
  std::array<PaintSubscriberEntry, kPaintSubscriberSlots> paint_subscribers{};
  PointerStateRecord pointer_state{};
  CPointerDevice* pointer_device = nullptr;
  uint8_t keyboard_opened = 0;
};

// Set by progress displays so that each modal loop call is one pass.
extern constinit uint8_t ModalOnePassFlag;

// Opens the keyboard on first use: the key-code protocol on the console-in
// handle, else its extended text input.
CApplication& GetApplication();

void RunEventLoop(CApplication& app);
void RunModalLoop(CApplication& app);
// Paints what is due and returns, reading no input: a pass for work that
// must not be interrupted, such as writing the flash.
void RunPaintPass(CApplication& app);

// The index of the slot taken, or -1 when all are taken.
int32_t AddPaintSubscriber(CApplication& app, CPaintSubscriber* subscriber, PaintEvent event, uint32_t value);
int32_t AddKeyListener(CApplication& app, CKeyListener* listener);
int32_t AddPointerListener(CApplication& app, CPointerListener* listener);
int32_t AddApplicationTimer(CApplication& app, CTimerClient* client, int32_t period_ms);
void NotifyPaintSubscribers(CApplication& app, PaintEvent event);

// The per-pass steps; the polls return 0, or -1 when nothing was read.
int32_t PollKeyboard(CApplication& app);
int32_t PollPointer(CApplication& app);
void RunTimers(CApplication& app);
void DispatchKeyToListeners(CApplication& app);

// The pointer state machine, one handler a kind of report.
void OnLeftButtonState(CApplication& app);
void OnRightButtonState(CApplication& app);
void OnActivateState(CApplication& app);
void OnNoButtonState(CApplication& app);

// Broadcasts to every occupied listener slot, in slot order.
void BroadcastAddTarget(CApplication& app, CLayer* layer, bool enabled);
void BroadcastFocusFirst(CApplication& app);
void BroadcastClearTargets(CApplication& app);
void BroadcastSetFocus(CApplication& app, CLayer* layer);
void BroadcastCancelHover(CApplication& app);

// Ends every pointer tracking before a page change: releases that click
// nothing, and the trackers in the later pointer slots unregistered.
void CancelPointerTracking(CApplication& app);
// Ends the driver's use of the devices: every slot empty, the keyboard
// opened again on next use.
void ReleaseApplication();

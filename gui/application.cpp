#include "gui/application.h"

#include "engine/dynamic_pages.h"
#include "gui/backing_store.h"
#include "gui/tsc_clock.h"
#include "gui/upcalls.h"
#include "gui/update_queue.h"
#include "platform/services.h"

constinit uint8_t ModalOnePassFlag = 0;

namespace {

// The loop's only pause between idle passes: the cost of one small store.
constexpr int32_t kPauseStoreSize = 200;

[[clang::no_destroy]] constinit CApplication Application;

void OpenKeyboard(CApplication& app) {
  app.keyboard_opened = 1;
  EFI_HANDLE console = SystemTable().ConsoleInHandle;
  void* interface = nullptr;
  if (BootServices().HandleProtocol(console, &KEY_CODE_PROTOCOL_GUID, &interface) == EFI_SUCCESS) {
    app.key_code = static_cast<KEY_CODE_PROTOCOL*>(interface);
    return;
  }
  if (BootServices().HandleProtocol(console, &EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL_GUID, &interface) == EFI_SUCCESS) {
    app.text_input_ex = static_cast<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*>(interface);
  }
}

void PaintOrPause(CApplication& app) {
  if (app.paint_request != 0) {
    app.paint_request = 0;
    NotifyPaintSubscribers(app, PaintEvent::kPaint);
  } else {
    LayerBackingStore::Create(kPauseStoreSize, kPauseStoreSize).reset();
  }
}

void RunPaintSteps(CApplication& app) {
  PaintOrPause(app);
  if (app.flush_request != 0) {
    app.flush_request = 0;
    NotifyPaintSubscribers(app, PaintEvent::kFlush);
  }
  if (app.animate_request != 0) {
    app.animate_request = 0;
    NotifyPaintSubscribers(app, PaintEvent::kAnimate);
  }
}

// Steps 1 to 6 of a pass, which the modal loop shares.
void RunInputSteps(CApplication& app) {
  RunPaintSteps(app);
  static_cast<void>(PollKeyboard(app));
  static_cast<void>(PollPointer(app));
  RunTimers(app);
}

template <typename Slots, typename Item>
int32_t TakeFreeSlot(Slots& slots, Item item) {
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] == nullptr) {
      slots[i] = item;
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

}  // namespace

CApplication& GetApplication() {
  if (Application.keyboard_opened == 0) OpenKeyboard(Application);
  return Application;
}

void RunEventLoop(CApplication& app) {
  app.stop = 0;
  do {
    RunInputSteps(app);
    ShowRequestedPage();
    ProcessHiiPackageChanges();
    ProcessUpdateQueue(GetUpdateQueue());
    if (app.pointer_device != nullptr && app.pointer_device->protocol != nullptr &&
        app.pointer_device->protocol->OnPass != nullptr) {
      app.pointer_device->protocol->OnPass(app.pointer_device);
    }
  } while (app.stop == 0);
}

void RunModalLoop(CApplication& app) {
  app.modal_done = 0;
  do {
    RunInputSteps(app);
    ProcessUpdateQueue(GetUpdateQueue());
    if (ModalOnePassFlag == 1) app.modal_done = 1;
  } while (app.modal_done == 0);
}

void RunPaintPass(CApplication& app) {
  ProcessUpdateQueue(GetUpdateQueue());
  RunPaintSteps(app);
}

int32_t AddPaintSubscriber(CApplication& app, CPaintSubscriber* subscriber, PaintEvent event, uint32_t value) {
  for (size_t i = 0; i < app.paint_subscribers.size(); ++i) {
    if (app.paint_subscribers[i].subscriber == nullptr) {
      app.paint_subscribers[i] = {subscriber, event, value};
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

int32_t AddKeyListener(CApplication& app, CKeyListener* listener) { return TakeFreeSlot(app.key_listeners, listener); }

int32_t AddPointerListener(CApplication& app, CPointerListener* listener) {
  return TakeFreeSlot(app.pointer_listeners, listener);
}

int32_t AddApplicationTimer(CApplication& app, CTimerClient* client, int32_t period_ms) {
  if (period_ms < 1) return -1;
  for (size_t i = 0; i < app.timers.size(); ++i) {
    if (app.timers[i].client == nullptr) {
      app.timers[i] = {client, period_ms, static_cast<int64_t>(TscNowMilliseconds())};
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void NotifyPaintSubscribers(CApplication& app, PaintEvent event) {
  for (const PaintSubscriberEntry& entry : app.paint_subscribers) {
    if (entry.subscriber != nullptr && entry.event == event) entry.subscriber->OnPaintEvent(event, entry.value);
  }
}

void RunTimers(CApplication& app) {
  const auto now = static_cast<int32_t>(TscNowMilliseconds());
  for (ApplicationTimerEntry& timer : app.timers) {
    if (timer.client == nullptr || timer.period_ms < 1) continue;
    // Wrapping 32-bit arithmetic keeps the phase across the counter's wrap.
    const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(timer.last_ms));
    if (elapsed < timer.period_ms) continue;
    const int32_t n = elapsed / timer.period_ms;
    timer.last_ms += static_cast<int64_t>(n) * timer.period_ms;
    for (int32_t i = 0; i < n && timer.client != nullptr; ++i) timer.client->OnTimer();
  }
}

void BroadcastAddTarget(CApplication& app, CLayer* layer, bool enabled) {
  for (CKeyListener* listener : app.key_listeners) {
    if (listener != nullptr) listener->AddTarget(layer, enabled);
  }
}

void BroadcastFocusFirst(CApplication& app) {
  for (CKeyListener* listener : app.key_listeners) {
    if (listener != nullptr) listener->FocusFirst();
  }
}

void BroadcastClearTargets(CApplication& app) {
  for (CKeyListener* listener : app.key_listeners) {
    if (listener != nullptr) listener->ClearTargets();
  }
}

void BroadcastSetFocus(CApplication& app, CLayer* layer) {
  for (CKeyListener* listener : app.key_listeners) {
    if (listener != nullptr) listener->SetFocus(layer);
  }
}

void BroadcastCancelHover(CApplication& app) {
  for (CPointerListener* listener : app.pointer_listeners) {
    if (listener != nullptr) listener->CancelHover();
  }
}

void ReleaseApplication() { Application = CApplication{}; }

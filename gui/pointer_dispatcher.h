// The first pointer listener: hit-tests each report against its root and
// sends press, release, click, hover, leave and drag events to layers. It
// owns the focus manager, the application's key listener. Every layer it
// calls is held for the call, so handlers may destroy it.
#pragma once

#include "gui/focus_manager.h"
#include "gui/listeners.h"

class CLayer;

// Where the last left press was; `valid` is false after a move or release.
struct PressRecord {
  int32_t x = 0;
  int32_t y = 0;
  bool valid = false;
};

class CPointerDispatcher final : public CPointerListener {
 public:
  void OnPointerMove(int32_t x, int32_t y, int32_t buttons) override;
  void OnLeftButtonDown(int32_t x, int32_t y, int32_t buttons) override;
  void OnLeftButtonUp(int32_t x, int32_t y, int32_t buttons) override;
  void OnRightButtonDown(int32_t x, int32_t y, int32_t buttons) override;
  void OnRightButtonUp(int32_t x, int32_t y, int32_t buttons) override;
  void OnPointerActivate(int32_t x, int32_t y, int32_t buttons) override;
  void CancelHover() override { hover_layer = nullptr; }

  void Forget(const CLayer* layer);

  CLayer* key_target = nullptr;
  CLayer* hit_test_root = nullptr;
  CLayer* pressed_layer = nullptr;
  int32_t listener_slot = -1;
  CLayer* hover_layer = nullptr;
  PressRecord press;
  CFocusManager focus;
  bool registered = false;

 private:
  CLayer* Hit(int32_t x, int32_t y) const;
};

// Registers the dispatcher and its focus manager on first use.
CPointerDispatcher& GetPointerDispatcher();
// Ends a session: both listeners leave their slots and forget every layer.
void ReleasePointerDispatcher();
// The dispatcher and its focus manager drop a dying layer (no registration).
void ForgetLayerInDispatcher(const CLayer* layer);

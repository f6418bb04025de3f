// The interfaces through which the application hands out input, time and
// paint passes. The application only borrows its listeners; each listener's
// owner registers it and clears its slot before it dies.
#pragma once

#include <cstdint>

class CLayer;

class CKeyListener {
 public:
  virtual bool OnKey(uint32_t action) = 0;
  virtual void Reserved1() {}
  virtual void AddTarget(CLayer* layer, bool enabled) = 0;
  virtual void FocusFirst() = 0;
  virtual void MoveTargets(CLayer* const* layers, int32_t count) = 0;
  virtual void InsertTargets(CLayer* anchor, CLayer* const* layers, int32_t count) = 0;
  virtual void RemoveTargets(CLayer* anchor, CLayer* const* layers, int32_t count) = 0;
  virtual void ClearTargets() = 0;
  virtual void GetFocusOrFirst() = 0;
  virtual void SetFocus(CLayer* layer) = 0;
  virtual void KillFocus(CLayer* layer) = 0;
  virtual bool FindTarget(int32_t kind, CLayer** out) = 0;

 protected:
  ~CKeyListener() = default;
};

class CPointerListener {
 public:
  virtual void OnPointerMove(int32_t x, int32_t y, int32_t buttons) = 0;
  virtual void OnLeftButtonDown(int32_t x, int32_t y, int32_t buttons) = 0;
  virtual void OnLeftButtonUp(int32_t x, int32_t y, int32_t buttons) = 0;
  virtual void OnRightButtonDown(int32_t x, int32_t y, int32_t buttons) = 0;
  virtual void OnRightButtonUp(int32_t x, int32_t y, int32_t buttons) = 0;
  virtual void OnPointerActivate(int32_t x, int32_t y, int32_t buttons) = 0;
  virtual void OnPointerEvent6(int32_t x, int32_t y, int32_t buttons) {}
  virtual void OnPointerEvent7(int32_t x, int32_t y, int32_t buttons) {}
  virtual void OnPointerEvent8(int32_t x, int32_t y, int32_t buttons) {}
  virtual void CancelHover() {}

 protected:
  ~CPointerListener() = default;
};

enum class PaintEvent : uint32_t { kPaint = 1, kFlush = 2, kAnimate = 3 };

class CPaintSubscriber {
 public:
  virtual void OnPaintEvent(PaintEvent event, uint32_t value) = 0;

 protected:
  ~CPaintSubscriber() = default;
};

class CTimerClient {
 public:
  virtual void OnTimer() = 0;

 protected:
  ~CTimerClient() = default;
};

// The base of every control and container: the own layer that owns the
// widget, a clipped content layer inside it for children and texts, the
// rounded frame that Paint draws, and three pointer gestures that a widget
// can switch on (drag to move, drag to resize, fling). The own layer holds
// the widget's last reference; the widget dies with it.
#pragma once

#include <cstdint>

#include "gui/object.h"
#include "gui/pointer_trackers.h"

class CWidgetBase : public CObject {
 public:
  // Fills the defaults, then creates the own layer under `parent` and the
  // content layer inside it; nothing can observe a half-built widget.
  explicit CWidgetBase(CLayer* parent);
  ~CWidgetBase() override;

  void Paint(gfx::Canvas& canvas) override;
  void OnPointerDown(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerUp(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  virtual void CopyDragTracker(DragTrackerState* out) { *out = drag.state; }

  CLayer* GetContentLayer() const { return content_; }

  int32_t content_offset_x = 30;
  int32_t content_offset_y = 30;
  uint32_t fill_color = 0x80FFFFFF;
  uint32_t border_color = 0xFF404040;
  uint32_t outline_color = 0xFF000000;
  int32_t corner_radius = 5;
  int32_t inset = 10;
  uint8_t drag_enabled = 0;
  uint8_t simple_drag_enabled = 0;
  uint8_t fling_enabled = 0;
  CDragTracker drag;
  CSimpleDragTracker simple_drag;
  CFlingScroller fling{TrackAxis::kBoth};

 private:
  CLayer* content_ = nullptr;  // a child of the own layer, which owns it
};

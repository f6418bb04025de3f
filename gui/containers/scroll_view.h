// CScrollView: a clipping viewport over one content layer, which the
// pointer drags and flings inside bounds kept from the two sizes, with a
// thin scroll-bar thumb on vertical views. The view is an element: its layer
// owns it, and two watchers keep the bounds and the thumb up to date.
#pragma once

#include <cstdint>
#include <optional>

#include "gui/object.h"
#include "gui/pointer_trackers.h"

enum class ScrollAxisMode : int32_t { kVertical = 1, kHorizontal = 2 };

struct ScrollThumb {
  int32_t top;
  int32_t length;
};

// The thumb of a view of height `view` over content of height `content`
// scrolled to `content_y` (0 or below); none unless the content is taller.
std::optional<ScrollThumb> ComputeScrollThumb(int32_t view, int32_t content, int32_t content_y);

inline constexpr int32_t kThumbInset = 10;  // from the right edge to the thumb's left
inline constexpr int32_t kThumbWidth = 3;
inline constexpr uint32_t kThumbColor = 0xFFFFFFFF;

class CScrollView final : public CObject {
 public:
  // The view's layer goes under `parent`, whose layout is told; the creator
  // drops one reference after storing the view.
  CScrollView(CLayer* parent, ScrollAxisMode mode);

  // Makes `content` (a child of the view's layer) the scrolled layer; once.
  void AttachContent(CLayer* content);
  void UpdateBounds();
  CLayer* Content() const { return content_; }
  ScrollAxisMode Mode() const { return mode_; }
  std::optional<ScrollThumb> Thumb();

  void Paint(gfx::Canvas& canvas) override;
  void OnPointerDown(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerUp(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override { return false; }
  void OnWidthChanged() override { UpdateXBounds(); }
  void OnHeightChanged() override { UpdateYBounds(); }
  void OnMessage(uint32_t code) override;

  CFlingScroller fling;

 private:
  void UpdateXBounds();
  void UpdateYBounds();
  bool GrabsThumb(int32_t x, int32_t y);

  ScrollAxisMode mode_;
  CLayer* content_ = nullptr;  // a child of the view's layer, which owns it
};

// CLineLayout: one line of children along one axis, from a start offset
// with a fixed spacing, that the user reorders by dragging along the line.
// It measures the line's extent for the container that scrolls it.
#pragma once

#include "gui/containers/drag_reorder.h"
#include "gui/containers/linear_layout.h"

class CLineLayout final : public CReorderLayout {
 public:
  void Layout(CLayer* layer) override;
  void OnChildAdded(CLayer* layer, CLayer* child) override;
  void OnChildRemoved(CLayer* layer, CLayer* child) override;
  void SetParam7(int32_t value) override { orientation = static_cast<LayoutOrientation>(value); }
  void SetParam8(int32_t value) override { start_offset = value; }
  void SetParam9(int32_t value) override { spacing = value; }
  void OnDragX() override;
  void OnDragY() override;

  LayoutOrientation orientation = LayoutOrientation::kHorizontal;
  int32_t start_offset = 0;
  int32_t spacing = 0;
  int32_t height_extent = -1;  // -1 until measured
  int32_t width_extent = -1;

 private:
  void Measure(const CLayer* layer);
  void OnDrag(ReorderAxis axis);
};

// CFlowLayout: places a layer's shown children in wrapping rows, like words
// in a paragraph, and lets the user drag them into another order; a drag
// stays inside the margins and swaps sideways only.
#pragma once

#include "gui/containers/drag_reorder.h"

class CFlowLayout final : public CReorderLayout {
 public:
  void Layout(CLayer* layer) override;
  void OnChildAdded(CLayer* layer, CLayer* child) override;
  void OnChildRemoved(CLayer* layer, CLayer* child) override;
  void SetParam3(int32_t value) override { left_margin = value; }
  void SetParam4(int32_t value) override { top_margin = value; }
  void SetParam5(int32_t value) override { horizontal_gap = value; }
  void SetParam6(int32_t value) override { vertical_gap = value; }
  void OnDragX() override;
  void OnDragY() override;

  int32_t left_margin = 0;
  int32_t top_margin = 0;
  int32_t horizontal_gap = 0;
  int32_t vertical_gap = 0;
};

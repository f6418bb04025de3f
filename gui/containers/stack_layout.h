// CStackLayout: packs a layer's children without overlap, each at the first
// free spot found by stepping past the ones already placed, row by row;
// children excluded from layout stay put and are obstacles. Mode 3 packs
// leftwards from the bottom-right corner instead.
#pragma once

#include "gui/child_layout.h"

inline constexpr int32_t kStackFromBottomRight = 3;

class CStackLayout final : public CChildLayout {
 public:
  void Layout(CLayer* layer) override;
  void OnChildAdded(CLayer* layer, CLayer* child) override;
  void OnChildRemoved(CLayer* layer, CLayer* child) override;
  void SetParam3(int32_t value) override { left_margin = value; }
  void SetParam4(int32_t value) override { top_margin = value; }
  void SetParam5(int32_t value) override { horizontal_gap = value; }
  void SetParam6(int32_t value) override { vertical_gap = value; }

  int32_t left_margin = 0;
  int32_t top_margin = 0;
  int32_t horizontal_gap = 0;
  int32_t vertical_gap = 0;
  int32_t content_height = -1;
  int32_t mode = 0;

 private:
  void Place(CLayer* layer, CLayer* child, std::span<CLayer*> placed, size_t count);
  void MeasureContent(const CLayer* layer);
};

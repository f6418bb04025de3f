// CTreeLayout: the child layout of a tree node. The node's title comes
// first and keeps its place; the sub-nodes follow it from a start y, each
// indented past the expand icon, and the layout records the extent that
// its visible children cover.
#pragma once

#include "gui/child_layout.h"

// Room left of every child for the expand icon.
inline constexpr int32_t kTreeIconRoom = 20;

class CTreeLayout final : public CChildLayout {
 public:
  // `title` stays the first child whatever the order says.
  explicit CTreeLayout(CLayer* title) : title_(title) {}

  void Layout(CLayer* layer) override;
  void OnChildAdded(CLayer* layer, CLayer* child) override;
  void OnChildRemoved(CLayer* layer, CLayer* child) override;
  void ApplyOrder(CLayer* layer) override;
  void SetParam3(int32_t value) override { indent_ = value; }
  void SetParam4(int32_t value) override { start_y_ = value; }
  void SetParam5(int32_t value) override { spare_ = value; }
  void SetParam6(int32_t value) override { row_spacing_ = value; }

  int32_t Extent() const { return extent_; }
  // The sub-nodes, in order; the count is the layout's child counter.
  uint16_t ChildCount() const { return order_.Count(); }
  int32_t focused_index = -1;

 private:
  CLayer* title_;  // a child of the laid-out layer
  int32_t indent_ = 0;
  int32_t start_y_ = 0;
  int32_t spare_ = 0;
  int32_t row_spacing_ = 0;
  int32_t extent_ = -1;
};

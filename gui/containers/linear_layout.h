// CLinearLayout: places a layer's visible children one after another, on x
// or on y, from a start offset with a fixed spacing; children marked
// ExcludeFromLayout keep their own position and take no room.
#pragma once

#include "gui/child_layout.h"

enum class LayoutOrientation : int32_t { kHorizontal = 0, kVertical = 1 };

class CLinearLayout final : public CChildLayout {
 public:
  CLinearLayout(LayoutOrientation orientation, int32_t start, int32_t spacing);

  void Layout(CLayer* layer) override;
  // Only the children from `child` on move, from where the one before ends.
  void LayoutFrom(CLayer* layer, CLayer* child) override;
  void OnChildAdded(CLayer* layer, CLayer* child) override;
  void OnChildRemoved(CLayer* layer, CLayer* child) override;
  void SetParam7(int32_t value) override { vertical_ = value != 0; }
  void SetParam8(int32_t value) override { start_ = value; }
  void SetParam9(int32_t value) override { spacing_ = value; }

  bool Vertical() const { return vertical_; }
  int32_t Start() const { return start_; }
  int32_t Spacing() const { return spacing_; }

 private:
  void PlaceFrom(CLayer* first, int32_t position);
  bool Takes(const CLayer* child) const;
  int32_t EndOf(const CLayer* child) const;

  bool vertical_;
  int32_t start_;
  int32_t spacing_;
};

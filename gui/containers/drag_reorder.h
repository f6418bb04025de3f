// The drag-to-reorder bookkeeping that the flow layout and the line layout
// share. Each child that joins becomes draggable and gets three watchers:
// its moves on x and on y run the layout's drag steps, and its raising (or
// any move) runs the z-order step, which keeps track of the dragged child
// (the topmost, as a widget comes to the front when its drag starts) and of
// the slot it belongs in. A dragged child that passes the middle of another
// swaps slots with it; the drop settles it and reports the new order.
#pragma once

#include <cstdint>

#include "gui/child_layout.h"
#include "platform/owned.h"

class CLayer;

enum class ReorderAxis : uint8_t { kX, kY };

struct ChildSlot {
  int32_t x = 0;
  int32_t y = 0;
};

class CReorderLayout : public CChildLayout {
 public:
  virtual void OnDragX() = 0;
  virtual void OnDragY() = 0;
  void OnRaised();

  // The dragged child, while it is still a child of the served layer.
  CLayer* Dragged() const;
  CLayer* Served() const { return served_; }
  ChildSlot Rest() const { return rest_; }
  int32_t ChildCount() const { return child_count_; }
  // Puts the dragged child into its slot at the end of a drag.
  void Settle();
  // The children (`visible_only`: the shown ones) by their position on the
  // axis, the first in child order on ties; null when there are none or no
  // memory, else `count` entries.
  PoolPtr<CLayer*> OrderByPosition(ReorderAxis axis, bool visible_only, int32_t* count) const;

 protected:
  // Makes the child draggable on both axes and watches it; the layout pass
  // is the caller's.
  void Adopt(CLayer* layer, CLayer* child);
  // `child` is gone already: it serves as a key only.
  void Forget(const CLayer* child);
  // Keeps the dragged child between `low` and `high` on the axis (the low
  // end wins when the child is larger than the room); true when it moved.
  bool Clamp(ReorderAxis axis, int32_t low, int32_t high);
  // Puts the dragged child back on its rest coordinate of the axis.
  void Pin(ReorderAxis axis);
  // The swap tests of one axis, after the dragged child moved on it.
  void TrySwap(ReorderAxis axis);
  void SetRest(const CLayer* child);
  // A layout pass moved the children: the dragged one's slot is where the
  // pass put it, so that its watchers see no drag.
  void KeepRestOfDragged();

 private:
  CLayer* FindSwapForward(ReorderAxis axis, const CLayer* dragged) const;
  CLayer* FindSwapBackward(ReorderAxis axis, const CLayer* dragged) const;
  void SwapWith(CLayer* other);

  CLayer* dragged_ = nullptr;
  CLayer* served_ = nullptr;
  ChildSlot rest_;
  ChildSlot swap_;
  uint8_t record_rest_ = 1;
  uint8_t swapped_ = 0;
  int32_t child_count_ = 0;
};

// Sets a layer's coordinate only when it changes: every set wakes the
// layer's watchers, and the drag steps must come to rest.
void MoveIfDifferent(CLayer* layer, ReorderAxis axis, int32_t value);
int32_t PositionOn(const CLayer* layer, ReorderAxis axis);
int32_t SizeOn(const CLayer* layer, ReorderAxis axis);

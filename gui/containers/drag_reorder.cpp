/*
 * Lets the user drag a layer's children into a new order. Adopt attaches three watchers to a
 * child, which call the layout back when the child moves or the z-order changes. The topmost
 * visible child counts as the dragged one, and its rest slot is where it returns unless a swap
 * gives it another. TrySwap compares its position with that slot and exchanges places with a
 * neighbour; Settle then puts it into the slot it holds, and OrderByPosition reads the resulting
 * order from the positions.
 */
#include "gui/containers/drag_reorder.h"

#include <algorithm>

#include "gui/layer.h"
#include "gui/update_queue.h"
#include "gui/widgets/widget_base.h"

namespace {

enum class ReorderStep : uint8_t { kDragX, kDragY, kRaised };

// Runs one step of its layout when its child changed; it keeps the layout
// alive for as long as the child's effect list keeps the watcher.
class CReorderWatcher final : public CUpdateNode {
 public:
  CReorderWatcher(CReorderLayout* layout, ReorderStep step) : layout_(layout), step_(step) {
    layout_->AddRef();
    AddUpdateNode(GetUpdateQueue(), this);
  }
  CReorderWatcher(const CReorderWatcher&) = delete;
  CReorderWatcher& operator=(const CReorderWatcher&) = delete;

  void AddRef() override { ++references_; }
  void Release() override {
    if (--references_ == 0) delete this;
  }
  void OnDeferredUpdate() override {
    switch (step_) {
      case ReorderStep::kDragX:
        return layout_->OnDragX();
      case ReorderStep::kDragY:
        return layout_->OnDragY();
      case ReorderStep::kRaised:
        return layout_->OnRaised();
    }
  }

 private:
  // Leaves the queue first, so that no update reaches a dying node; releasing the layout may then
  // delete it.
  ~CReorderWatcher() {
    RemoveUpdateNode(GetUpdateQueue(), this);
    layout_->Release();
  }

  CReorderLayout* layout_;
  ReorderStep step_;
  int32_t references_ = 1;
};

struct StepMask {
  ReorderStep step;
  LayerChange mask;
};

// The raised step's mask also shares a bit with moves and repaints, so it
// runs after those too.
constexpr StepMask kStepMasks[] = {
    {ReorderStep::kDragX, LayerChange::kX},
    {ReorderStep::kDragY, LayerChange::kY},
    {ReorderStep::kRaised, LayerChange::kRaised},
};

int32_t Middle(const CLayer* layer, ReorderAxis axis) { return PositionOn(layer, axis) + SizeOn(layer, axis) / 2; }

// The index is the child's place in the child list and decides between equal positions.
struct Ranked {
  CLayer* layer;
  int32_t position;
  int32_t index;
};

}  // namespace

int32_t PositionOn(const CLayer* layer, ReorderAxis axis) {
  return axis == ReorderAxis::kX ? layer->GetX() : layer->GetY();
}

int32_t SizeOn(const CLayer* layer, ReorderAxis axis) {
  return axis == ReorderAxis::kX ? layer->GetWidth() : layer->GetHeight();
}

// A child already in place is not written again, so repeating a correction changes nothing.
void MoveIfDifferent(CLayer* layer, ReorderAxis axis, int32_t value) {
  if (PositionOn(layer, axis) == value) return;
  if (axis == ReorderAxis::kX) {
    layer->SetX(value);
  } else {
    layer->SetY(value);
  }
}

// The children are the front end's item widgets.
void CReorderLayout::Adopt(CLayer* layer, CLayer* child) {
  child->accepts_pointer = true;
  child->exclude_from_layout = true;
  if (auto* widget = static_cast<CWidgetBase*>(child->GetOwner())) {
    widget->drag_enabled = 1;
    widget->drag.state.axis = TrackAxis::kBoth;
  }
  ++child_count_;
  // The newest child stands in as the dragged one until OnRaised looks at the z-order.
  dragged_ = child;
  served_ = layer;
  for (const StepMask& entry : kStepMasks) {
    auto* watcher = new CReorderWatcher(this, entry.step);
    static_cast<void>(child->AddEffect(watcher, static_cast<uint64_t>(entry.mask)));
    watcher->Release();  // the child's effect list keeps it
  }
}

// Must run before the child is freed, because Dragged reads the parent of the stored layer.
void CReorderLayout::Forget(const CLayer* child) {
  if (dragged_ == child) dragged_ = nullptr;
  if (child_count_ > 0) --child_count_;
}

// Null also when the child has moved to another parent, so callers test the result before they use
// it.
CLayer* CReorderLayout::Dragged() const {
  if (dragged_ == nullptr || served_ == nullptr || dragged_->GetParent() != served_) return nullptr;
  return dragged_;
}

void CReorderLayout::SetRest(const CLayer* child) { rest_ = {child->GetX(), child->GetY()}; }

void CReorderLayout::KeepRestOfDragged() {
  if (const CLayer* dragged = Dragged()) SetRest(dragged);
}

// The rest slot is recorded only for a new top child or after a swap. This step also runs after
// plain moves, and recording then would make the rest follow the drag.
void CReorderLayout::OnRaised() {
  if (served_ == nullptr) return;
  CLayer* top = served_->GetLastChild();
  while (top != nullptr && !top->GetVisible()) top = top->GetPrevSibling();
  if (top == nullptr) return;
  if (top != dragged_) {
    dragged_ = top;
    record_rest_ = 1;
  } else if (swapped_ != 0) {
    swapped_ = 0;
    record_rest_ = 1;
  }
  if (record_rest_ != 0) {
    SetRest(top);
    record_rest_ = 0;
  }
}

// True only when the child had to be moved: with limits 0 and 300, 340 becomes 300, while 120
// stays and gives false. Should low exceed high, low wins.
bool CReorderLayout::Clamp(ReorderAxis axis, int32_t low, int32_t high) {
  CLayer* dragged = Dragged();
  if (dragged == nullptr) return false;
  const int32_t now = PositionOn(dragged, axis);
  const int32_t clamped = std::max(low, std::min(now, high));
  if (clamped == now) return false;
  MoveIfDifferent(dragged, axis, clamped);
  return true;
}

void CReorderLayout::Pin(ReorderAxis axis) {
  if (CLayer* dragged = Dragged()) MoveIfDifferent(dragged, axis, axis == ReorderAxis::kX ? rest_.x : rest_.y);
}

// The first shown child before the dragged one, beyond its slot in the
// direction of the move, whose middle the dragged child's far edge passed.
CLayer* CReorderLayout::FindSwapForward(ReorderAxis axis, const CLayer* dragged) const {
  const int32_t rest = axis == ReorderAxis::kX ? rest_.x : rest_.y;
  const int32_t far_edge = PositionOn(dragged, axis) + SizeOn(dragged, axis);
  for (CLayer* child = served_->GetFirstChild(); child != nullptr && child != dragged;
       child = child->GetNextSibling()) {
    // With a rest of 0 and a size of 100, a child dragged to 60 has its far edge at 160. A
    // neighbour at 100 of the same size has its middle at 150, so it is taken.
    if (child->GetVisible() && PositionOn(child, axis) > rest && Middle(child, axis) <= far_edge) return child;
  }
  return nullptr;
}

// The mirror case, measured at the near edge: dragged from 100 to 40, a child passes the middle,
// 50, of a neighbour at 0 that is 100 long.
CLayer* CReorderLayout::FindSwapBackward(ReorderAxis axis, const CLayer* dragged) const {
  const int32_t rest = axis == ReorderAxis::kX ? rest_.x : rest_.y;
  const int32_t near_edge = PositionOn(dragged, axis);
  for (CLayer* child = served_->GetFirstChild(); child != nullptr && child != dragged;
       child = child->GetNextSibling()) {
    if (child->GetVisible() && PositionOn(child, axis) < rest && Middle(child, axis) >= near_edge) return child;
  }
  return nullptr;
}

// Nothing swaps until the child has moved half its size from its rest: with a rest of 100 and a
// size of 100, positions 51 to 149 leave the order alone.
void CReorderLayout::TrySwap(ReorderAxis axis) {
  CLayer* dragged = Dragged();
  if (dragged == nullptr) return;
  const int32_t rest = axis == ReorderAxis::kX ? rest_.x : rest_.y;
  const int32_t position = PositionOn(dragged, axis);
  const int32_t half = SizeOn(dragged, axis) / 2;
  CLayer* other = nullptr;
  if (position >= rest + half) {
    other = FindSwapForward(axis, dragged);
  } else if (position + half <= rest) {
    other = FindSwapBackward(axis, dragged);
  }
  if (other != nullptr) SwapWith(other);
}

// The next z-order step records the dragged child's new slot as its rest.
void CReorderLayout::SwapWith(CLayer* other) {
  CLayer* dragged = Dragged();
  // Both slots are copied before the first move, as the moves overwrite the other child's
  // position. Each child then takes the other's slot on both axes. The caller has made sure that
  // there is a dragged child.
  swap_ = {other->GetX(), other->GetY()};
  const ChildSlot rest = rest_;
  const LayerRef hold(other);
  MoveIfDifferent(dragged, ReorderAxis::kX, swap_.x);
  MoveIfDifferent(dragged, ReorderAxis::kY, swap_.y);
  MoveIfDifferent(other, ReorderAxis::kX, rest.x);
  MoveIfDifferent(other, ReorderAxis::kY, rest.y);
  swapped_ = 1;
}

void CReorderLayout::Settle() {
  CLayer* dragged = Dragged();
  if (dragged == nullptr) return;
  // After a swap the rest still names the old slot until OnRaised records the new one, so the swap
  // slot is used.
  const ChildSlot slot = swapped_ != 0 ? swap_ : rest_;
  MoveIfDifferent(dragged, ReorderAxis::kX, slot.x);
  MoveIfDifferent(dragged, ReorderAxis::kY, slot.y);
}

// Sized by the children there are now, however many the front end added.
PoolPtr<CLayer*> CReorderLayout::OrderByPosition(ReorderAxis axis, bool visible_only, int32_t* count) const {
  *count = 0;
  if (served_ == nullptr) return {};
  // Counts first to size both arrays; the second walk must apply the same visibility test to fill
  // them exactly. On an early return the count stays 0.
  int32_t total = 0;
  for (const CLayer* child = served_->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (!visible_only || child->GetVisible()) ++total;
  }
  if (total == 0) return {};
  PoolPtr<Ranked> ranked = AllocateZeroed<Ranked>(static_cast<UINTN>(total));
  PoolPtr<CLayer*> order = AllocateZeroed<CLayer*>(static_cast<UINTN>(total));
  if (!ranked || !order) return {};
  int32_t index = 0;
  for (CLayer* child = served_->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (!visible_only || child->GetVisible()) {
      ranked.Get()[index] = {child, PositionOn(child, axis), index};
      ++index;
    }
  }
  // std::sort does not keep equal elements in order, hence the index. Children at 200, 0 and 100
  // come out as second, third, first.
  std::sort(ranked.Get(), ranked.Get() + total, [](const Ranked& a, const Ranked& b) {
    return a.position != b.position ? a.position < b.position : a.index < b.index;
  });
  for (int32_t i = 0; i < total; ++i) order.Get()[i] = ranked.Get()[i].layer;
  *count = total;
  return order;
}

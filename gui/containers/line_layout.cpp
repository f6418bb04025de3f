#include "gui/containers/line_layout.h"

#include "gui/layer.h"

namespace {

ReorderAxis AxisOf(LayoutOrientation orientation) {
  return orientation == LayoutOrientation::kVertical ? ReorderAxis::kY : ReorderAxis::kX;
}

}  // namespace

void CLineLayout::Layout(CLayer* layer) {
  if (layer == nullptr) return;
  const ReorderAxis axis = AxisOf(orientation);
  int32_t position = start_offset;
  for (CLayer* child = layer->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (!child->GetVisible()) continue;
    MoveIfDifferent(child, axis, position);
    position += SizeOn(child, axis) + spacing;
  }
  Measure(layer);
  KeepRestOfDragged();
}

// From the first child's leading edge to the last one's trailing edge, each
// counted only when shown, with the start offset at both ends.
void CLineLayout::Measure(const CLayer* layer) {
  const ReorderAxis axis = AxisOf(orientation);
  const CLayer* first = layer->GetFirstChild();
  const CLayer* last = layer->GetLastChild();
  const int32_t lead = first != nullptr && first->GetVisible() ? PositionOn(first, axis) : 0;
  const int32_t trail = last != nullptr && last->GetVisible() ? PositionOn(last, axis) + SizeOn(last, axis) : 0;
  int32_t extent = trail - lead;
  if (extent != 0) extent += 2 * start_offset;
  (axis == ReorderAxis::kY ? height_extent : width_extent) = extent;
}

// Unlike the flow layout, a child keeps its id: the container's value names
// the children by their ids.
void CLineLayout::OnChildAdded(CLayer* layer, CLayer* child) {
  Adopt(layer, child);
  Layout(layer);
  SetRest(child);
}

void CLineLayout::OnChildRemoved(CLayer* layer, CLayer* child) {
  Forget(child);
  Layout(layer);
}

void CLineLayout::OnDragX() { OnDrag(ReorderAxis::kX); }
void CLineLayout::OnDragY() { OnDrag(ReorderAxis::kY); }

// Across the line the child is held on its slot; along it the start offset
// bounds it at both ends of the line, in the row layer's own coordinates,
// which the scrolling moves as a whole. The line's measured extent is its
// length: the row layer takes it only later, from the update pass.
void CLineLayout::OnDrag(ReorderAxis axis) {
  const CLayer* dragged = Dragged();
  if (dragged == nullptr) return;
  if (axis != AxisOf(orientation)) return Pin(axis);
  const int32_t extent = axis == ReorderAxis::kY ? height_extent : width_extent;
  const int32_t length = extent > 0 ? extent : SizeOn(Served(), axis);
  const int32_t high = length - start_offset - SizeOn(dragged, axis);
  if (Clamp(axis, start_offset, high)) return;
  TrySwap(axis);
}

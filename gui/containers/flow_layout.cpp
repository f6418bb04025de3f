#include "gui/containers/flow_layout.h"

#include <algorithm>

#include "gui/layer.h"

// A child that does not fit the rest of the row starts the next one, even
// the first child; hidden children keep their place.
void CFlowLayout::Layout(CLayer* layer) {
  if (layer == nullptr) return;
  int32_t x = left_margin;
  int32_t y = top_margin;
  int32_t row_height = 0;
  for (CLayer* child = layer->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (!child->GetVisible()) continue;
    if (x + child->GetWidth() + horizontal_gap > layer->GetWidth()) {
      x = left_margin;
      y += row_height + vertical_gap;
      row_height = 0;
    }
    MoveIfDifferent(child, ReorderAxis::kX, x);
    MoveIfDifferent(child, ReorderAxis::kY, y);
    row_height = std::max(row_height, child->GetHeight());
    x += child->GetWidth() + horizontal_gap;
  }
  KeepRestOfDragged();
}

void CFlowLayout::OnChildAdded(CLayer* layer, CLayer* child) {
  child->SetId(0);
  Adopt(layer, child);
  Layout(layer);
  SetRest(child);
}

void CFlowLayout::OnChildRemoved(CLayer* layer, CLayer* child) {
  Forget(child);
  Layout(layer);
}

// Margins are measured inside the flow layer, whose own coordinates the
// children use.
void CFlowLayout::OnDragX() {
  const CLayer* dragged = Dragged();
  if (dragged == nullptr) return;
  if (Clamp(ReorderAxis::kX, left_margin, Served()->GetWidth() - left_margin - dragged->GetWidth())) return;
  TrySwap(ReorderAxis::kX);
}

void CFlowLayout::OnDragY() {
  const CLayer* dragged = Dragged();
  if (dragged == nullptr) return;
  static_cast<void>(Clamp(ReorderAxis::kY, top_margin, Served()->GetHeight() - top_margin - dragged->GetHeight()));
}

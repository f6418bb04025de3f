/*
 * Stacks the visible children of a tree node in one column and measures the height they cover.
 * Changes to the children update the order entries and then run Layout, which refreshes the extent
 * that the node takes its own height from.
 */
#include "gui/containers/tree_layout.h"

#include <algorithm>

#include "gui/layer.h"

void CTreeLayout::Layout(CLayer* layer) {
  if (layer == nullptr) return;
  int32_t y = start_y_;
  for (CLayer* child = layer->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (!child->GetVisible()) continue;
    child->SetX(indent_ + kTreeIconRoom);
    child->SetY(y);
    // Hidden children take neither height nor spacing, so collapsing closes the gap.
    y += child->GetHeight() + row_spacing_;
  }
  const CLayer* first = layer->GetFirstChild();
  const bool first_shown = first != nullptr && first->GetVisible();
  int32_t top = first_shown ? first->GetY() : 0;
  int32_t bottom = first_shown ? first->GetY() + first->GetHeight() : 0;
  for (const CLayer* child = first; child != nullptr; child = child->GetNextSibling()) {
    if (!child->GetVisible()) continue;
    top = std::min(top, child->GetY());
    bottom = std::max(bottom, child->GetY() + child->GetHeight());
  }
  // With a start y of 2, a spacing of 1 and two rows of 23, the rows cover 2 to 49 and the extent
  // is 47 + 4 = 51.
  extent_ = top == bottom ? 0 : bottom - top + 2 * start_y_;
}

void CTreeLayout::OnChildAdded(CLayer* layer, CLayer* child) {
  AddItem(child);
  Layout(layer);
}

// The entry goes, so the counter and the order never disagree and no
// navigation reaches the dead layer.
void CTreeLayout::OnChildRemoved(CLayer* layer, CLayer* child) {
  order_.Drop(child);
  if (focused_index >= order_.Count()) focused_index = -1;
  Layout(layer);
}

void CTreeLayout::ApplyOrder(CLayer* layer) {
  if (layer == nullptr || order_.Count() == 0) return;
  // Relinks the layers before laying out, because Layout walks the sibling chain and not the order
  // entries.
  layer->RelinkChildren(order_.Entries(), title_);
  Layout(layer);
}

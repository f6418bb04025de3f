#include "gui/containers/linear_layout.h"

#include "gui/layer.h"

CLinearLayout::CLinearLayout(LayoutOrientation orientation, int32_t start, int32_t spacing)
    : vertical_(orientation != LayoutOrientation::kHorizontal), start_(start), spacing_(spacing) {}

bool CLinearLayout::Takes(const CLayer* child) const { return child->GetVisible() && !child->exclude_from_layout; }

int32_t CLinearLayout::EndOf(const CLayer* child) const {
  return vertical_ ? child->GetY() + child->GetHeight() + spacing_ : child->GetX() + child->GetWidth() + spacing_;
}

void CLinearLayout::PlaceFrom(CLayer* first, int32_t position) {
  for (CLayer* child = first; child != nullptr; child = child->GetNextSibling()) {
    if (!Takes(child)) continue;
    if (vertical_) {
      child->SetY(position);
    } else {
      child->SetX(position);
    }
    position = EndOf(child);
  }
}

void CLinearLayout::Layout(CLayer* layer) {
  if (layer != nullptr) PlaceFrom(layer->GetFirstChild(), start_);
}

void CLinearLayout::LayoutFrom(CLayer* layer, CLayer* child) {
  if (layer == nullptr) return;
  if (child == nullptr || child->GetParent() != layer) return Layout(layer);
  int32_t position = start_;
  for (const CLayer* before = child->GetPrevSibling(); before != nullptr; before = before->GetPrevSibling()) {
    if (!Takes(before)) continue;
    position = EndOf(before);
    break;
  }
  PlaceFrom(child, position);
}

void CLinearLayout::OnChildAdded(CLayer* layer, CLayer* child) {
  AddItem(child);
  LayoutFrom(layer, child);
}

// The child is only a key here: it may be gone already.
void CLinearLayout::OnChildRemoved(CLayer* layer, CLayer* child) {
  order_.Drop(child);
  Layout(layer);
}

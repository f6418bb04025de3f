/*
 * Keeps a layout's order array in step with the children of its layer: added children go to the
 * end, removed ones drop out, and ApplyOrder hands the array to the layer before it lays out.
 */
#include "gui/child_layout.h"

#include <utility>

#include "gui/layer.h"

// If the allocation fails, the capacity stays 0 and the first Append tries again.
LayerOrderArray::LayerOrderArray() : entries_(AllocateZeroed<CLayer*>(kGrowth + 1)) {
  if (entries_) capacity_ = kGrowth;
}

bool LayerOrderArray::Append(CLayer* layer) {
  if (count_ == UINT16_MAX) return false;
  if (count_ >= capacity_) {
    // From a capacity of 200 this allocates 401 zeroed entries: 400 usable and the null spare.
    PoolPtr<CLayer*> larger = AllocateZeroed<CLayer*>(capacity_ + kGrowth + 1);
    if (!larger) return false;
    for (uint32_t i = 0; i < count_; ++i) larger.Get()[i] = entries_.Get()[i];
    entries_ = std::move(larger);
    capacity_ += kGrowth;
  }
  entries_.Get()[count_++] = layer;
  return true;
}

// Compacts in place and keeps the order: dropping A from A B A C leaves B C, and the two freed
// entries become null.
void LayerOrderArray::Drop(const CLayer* layer) {
  uint16_t kept = 0;
  for (uint16_t i = 0; i < count_; ++i) {
    if (entries_.Get()[i] != layer) entries_.Get()[kept++] = entries_.Get()[i];
  }
  for (uint16_t i = kept; i < count_; ++i) entries_.Get()[i] = nullptr;
  count_ = kept;
}

int32_t LayerOrderArray::IndexOf(const CLayer* layer, uint32_t limit) const {
  for (uint32_t i = 0; i < count_ && i < limit; ++i) {
    if (entries_.Get()[i] == layer) return static_cast<int32_t>(i);
  }
  return -1;
}

void LayerOrderArray::Swap(uint32_t a, uint32_t b) {
  if (a < count_ && b < count_) std::swap(entries_.Get()[a], entries_.Get()[b]);
}

void CChildLayout::Release() {
  if (--references_ == 0) delete this;
}

void CChildLayout::OnChildAdded(CLayer* layer, CLayer* child) { AddItem(child); }

void CChildLayout::OnChildRemoved(CLayer* layer, CLayer* child) { order_.Drop(child); }

void CChildLayout::AddItem(CLayer* child) { static_cast<void>(order_.Append(child)); }

void CChildLayout::ApplyOrder(CLayer* layer) {
  if (layer == nullptr || order_.Count() == 0) return;
  layer->RelinkChildren(order_.Entries());
  Layout(layer);
}

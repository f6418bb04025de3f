// Hit testing, the relays to the owner and up the tree, messages, the focus
// search and selection.
#include "gui/layer.h"

CLayer* CLayer::HitTest(int32_t x, int32_t y, bool pointer_only) {
  if (!visible_) return nullptr;
  if (!clip_children || ContainsPoint(x, y)) {
    for (CLayer* child = last_child_; child != nullptr; child = child->prev_) {
      CLayer* hit = child->HitTest(x, y, pointer_only);
      if (hit != nullptr && (!pointer_only || hit->accepts_pointer)) return hit;
    }
  }
  return ContainsPoint(x, y) ? this : nullptr;
}

CLayer* CLayer::FindById(int32_t id) {
  if (id_ == id) return this;
  for (CLayer* child = first_child_; child != nullptr; child = child->next_) {
    if (CLayer* found = child->FindById(id)) return found;
  }
  return nullptr;
}

bool CLayer::OnKey(uint32_t action) { return owner_ != nullptr && owner_->OnKey(action); }

void CLayer::OnFocusIn() {
  if (owner_ != nullptr) owner_->OnFocusIn();
}

void CLayer::OnFocusOut() {
  if (owner_ != nullptr) owner_->OnFocusOut();
}

void CLayer::OnTimer(int32_t id) {
  if (owner_ != nullptr) owner_->OnTimer(id);
}

// Pointer relays: the owner takes the event, else the parent gets it with
// the same arguments.
#define NORV_LAYER_RELAY(Name, BubbleWithoutOwner)                        \
  void CLayer::Name(int32_t x, int32_t y, int32_t buttons, CLayer* hit) { \
    if (owner_ != nullptr) {                                              \
      owner_->Name(x, y, buttons, hit);                                   \
    } else if (BubbleWithoutOwner && parent_ != nullptr) {                \
      parent_->Name(x, y, buttons, hit);                                  \
    }                                                                     \
  }
NORV_LAYER_RELAY(OnPointerDown, true)
NORV_LAYER_RELAY(OnPointerUp, true)
NORV_LAYER_RELAY(OnPointerUpOutside, true)
NORV_LAYER_RELAY(OnPointerHover, true)
NORV_LAYER_RELAY(OnPointerLeave, true)
NORV_LAYER_RELAY(OnClick, false)
NORV_LAYER_RELAY(OnPointerActivate, false)
NORV_LAYER_RELAY(OnPointerDrag, false)
#undef NORV_LAYER_RELAY

void CLayer::DeliverMessage(uint32_t code) {
  if (owner_ != nullptr) owner_->OnMessage(code);
}

void CLayer::BroadcastMessage(uint32_t code) {
  DeliverMessage(code);
  for (CLayer* child = first_child_; child != nullptr; child = child->next_) child->BroadcastMessage(code);
}

void CLayer::PostMessageUp(uint32_t code) {
  for (CLayer* up = parent_; up != nullptr; up = up->parent_) {
    if (up->owner_ != nullptr) {
      up->DeliverMessage(code);
      return;
    }
  }
}

namespace {

bool TakesFocus(const CLayer* layer) {
  return layer->GetOwner() != nullptr && layer->focusable && layer->GetVisible() && layer->enabled;
}

}  // namespace

CLayer* CLayer::FindNextFocusable(CLayer* start) {
  for (CLayer* layer = start; layer != nullptr; layer = layer->next_) {
    if (!layer->visible_) continue;
    if (TakesFocus(layer)) return layer;
    if (layer->focus_proxy_ != nullptr) {
      if (CLayer* found = FindNextFocusable(layer->focus_proxy_)) return found;
    }
    if (layer->first_child_ != nullptr) {
      if (CLayer* found = FindNextFocusable(layer->first_child_)) return found;
    }
  }
  return nullptr;
}

CLayer* CLayer::FindPrevFocusable(CLayer* start) {
  for (CLayer* layer = start; layer != nullptr; layer = layer->prev_) {
    if (!layer->visible_) continue;
    if (TakesFocus(layer)) return layer;
    if (layer->focus_proxy_ != nullptr) {
      if (CLayer* found = FindPrevFocusable(layer->focus_proxy_)) return found;
    }
    if (layer->last_child_ != nullptr) {
      if (CLayer* found = FindPrevFocusable(layer->last_child_)) return found;
    }
  }
  return nullptr;
}

void CLayer::UpdateSelection() {
  if (!tracks_selection) return;
  if (selected_layer != nullptr) {
    CLayer* old = selected_layer;
    old->selected = false;
    selected_layer = nullptr;
    if (old->owner_ != nullptr) old->owner_->OnSelectedChanged();
  }
  CLayer* end = focus_proxy_;
  if (end == nullptr) return;
  while (end->focus_proxy_ != nullptr && end->focus_proxy_ != end) end = end->focus_proxy_;
  selected_layer = end;
  end->selected = true;
  if (end->owner_ != nullptr) end->owner_->OnSelectedChanged();
}

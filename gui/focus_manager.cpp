#include "gui/focus_manager.h"

#include <new>

#include "gui/application.h"
#include "gui/compositor.h"
#include "gui/layer.h"

constinit CLayer* LastFocusedLayer = nullptr;

namespace {

constexpr int32_t kMaxTargetsPerEdit = 20;

}  // namespace

FocusTargetNode* CFocusManager::Find(const CLayer* layer) const {
  for (FocusTargetNode* node = newest; node != nullptr; node = node->older) {
    if (node->layer == layer) return node;
  }
  return nullptr;
}

void CFocusManager::Unlink(FocusTargetNode* node) {
  if (node->newer != nullptr)
    node->newer->older = node->older;
  else
    newest = node->older;
  if (node->older != nullptr)
    node->older->newer = node->newer;
  else
    oldest = node->newer;
  node->newer = node->older = nullptr;
  if (current == node) current = nullptr;
  --count;
}

// Links `node` right after `anchor` in the sequence (newer side); a null
// anchor makes it the oldest.
void CFocusManager::LinkAfter(FocusTargetNode* anchor, FocusTargetNode* node) {
  node->older = anchor;
  node->newer = anchor != nullptr ? anchor->newer : oldest;
  if (node->newer != nullptr)
    node->newer->older = node;
  else
    newest = node;
  if (anchor != nullptr)
    anchor->newer = node;
  else
    oldest = node;
  ++count;
}

// Keys go to the focus (or its forward target), then bubble from the
// focused layer's parent. Every layer is held while it handles the key.
bool CFocusManager::OnKey(uint32_t action) {
  if (current == nullptr) {
    LayerRef fallback(GetCompositor().key_fallback_layer);
    return fallback.get() != nullptr && fallback.get()->OnKey(action);
  }
  LayerRef focused(current->layer);
  CLayer* receiver = focused.get();
  if (receiver->forward_keys && current->newer != nullptr) receiver = current->newer->layer;
  {
    LayerRef hold(receiver);
    if (receiver->OnKey(action)) return true;
  }
  for (CLayer* up = focused.get()->GetParent(); up != nullptr;) {
    LayerRef hold(up);
    if (up->OnKey(action)) return true;
    up = up->GetParent();
  }
  return false;
}

void CFocusManager::AddTarget(CLayer* layer, bool enabled) {
  if (layer == nullptr) return;
  if (FocusTargetNode* node = Find(layer)) {
    node->enabled = enabled;
    return;
  }
  auto* node = new (std::nothrow) FocusTargetNode{enabled, layer, nullptr, nullptr};
  if (node != nullptr) LinkAfter(newest, node);
}

void CFocusManager::FocusFirst() {
  for (FocusTargetNode* node = oldest; node != nullptr; node = node->newer) {
    if (node->enabled) {
      SetFocus(node->layer);
      return;
    }
  }
}

void CFocusManager::GetFocusOrFirst() {
  if (current == nullptr || !current->enabled) FocusFirst();
}

void CFocusManager::SetFocus(CLayer* layer) {
  FocusTargetNode* node = layer != nullptr ? Find(layer) : nullptr;
  if (node == nullptr || !node->enabled) return;
  LayerRef target(layer);
  if (current != nullptr) {
    LayerRef old(current->layer);
    old.get()->OnFocusOut();
  }
  // The focus-out handler may have destroyed the target.
  node = Find(layer);
  if (node == nullptr) return;
  current = node;
  layer->OnFocusIn();
}

void CFocusManager::KillFocus(CLayer* layer) {
  if (current == nullptr || current->layer != layer) return;
  LayerRef hold(layer);
  current = nullptr;
  layer->OnFocusOut();
}

void CFocusManager::ClearTargets() {
  if (current != nullptr && GetApplication().stop == 0) {
    LayerRef hold(current->layer);
    current = nullptr;
    hold.get()->OnFocusOut();
  }
  DiscardAll();
}

void CFocusManager::DiscardAll() {
  while (newest != nullptr) {
    FocusTargetNode* node = newest;
    Unlink(node);
    delete node;
  }
  current = nullptr;
  count = 0;
}

void CFocusManager::Forget(const CLayer* layer) {
  while (FocusTargetNode* node = Find(layer)) {
    Unlink(node);
    delete node;
  }
}

void CFocusManager::InsertTargets(CLayer* anchor, CLayer* const* layers, int32_t n) {
  FocusTargetNode* at = anchor != nullptr ? Find(anchor) : nullptr;
  if (at == nullptr || n <= 0) return;
  for (int32_t i = 0; i < n && i < kMaxTargetsPerEdit; ++i) {
    auto* node = new (std::nothrow) FocusTargetNode{true, layers[i], nullptr, nullptr};
    if (node == nullptr) return;
    LinkAfter(at, node);
    at = node;
  }
}

// A removed target that held the focus leaves no target focused.
void CFocusManager::RemoveTargets(CLayer* anchor, CLayer* const* layers, int32_t n) {
  if (anchor == nullptr || n <= 0 || Find(anchor) == nullptr ||
      Find(layers[std::min(n, kMaxTargetsPerEdit) - 1]) == nullptr) {
    return;
  }
  for (int32_t i = 0; i < n && i < kMaxTargetsPerEdit; ++i) {
    if (FocusTargetNode* node = Find(layers[i])) {
      Unlink(node);
      delete node;
    }
  }
}

void CFocusManager::MoveTargets(CLayer* const* layers, int32_t n) {
  n = std::min(n, kMaxTargetsPerEdit);
  if (n <= 0) return;
  FocusTargetNode* nodes[kMaxTargetsPerEdit];
  FocusTargetNode* before = nullptr;  // the target older than the run
  for (int32_t i = 0; i < n; ++i) {
    nodes[i] = Find(layers[i]);
    if (nodes[i] == nullptr) return;
  }
  for (int32_t i = 0; i < n; ++i) {
    bool older_in_run = false;
    for (int32_t j = 0; j < n; ++j) older_in_run |= nodes[i]->older == nodes[j];
    if (!older_in_run) before = nodes[i]->older;
  }
  FocusTargetNode* focused = current;
  for (int32_t i = 0; i < n; ++i) Unlink(nodes[i]);
  for (int32_t i = 0; i < n; ++i) {
    LinkAfter(before, nodes[i]);
    before = nodes[i];
  }
  current = focused;
}

bool CFocusManager::FindTarget(int32_t kind, CLayer** out) {
  FocusTargetNode* found = nullptr;
  switch (static_cast<FocusSearch>(kind)) {
    case FocusSearch::kPrevious:
      for (FocusTargetNode* n = current != nullptr ? current->older : nullptr; n != nullptr && !found; n = n->older) {
        if (n->enabled) found = n;
      }
      break;
    case FocusSearch::kNext:
      for (FocusTargetNode* n = current != nullptr ? current->newer : nullptr; n != nullptr && !found; n = n->newer) {
        if (n->enabled) found = n;
      }
      break;
    case FocusSearch::kOldest:
      found = oldest;
      break;
    case FocusSearch::kNewest:
      found = newest;
      break;
    case FocusSearch::kNewestEnabled:
      for (FocusTargetNode* n = newest; n != nullptr && !found; n = n->older) {
        if (n->enabled) found = n;
      }
      break;
    case FocusSearch::kOldestEnabled:
      for (FocusTargetNode* n = oldest; n != nullptr && !found; n = n->newer) {
        if (n->enabled) found = n;
      }
      break;
    case FocusSearch::kCurrent:
      found = current;
      break;
  }
  if (found == nullptr || out == nullptr) return false;
  *out = found->layer;
  return true;
}

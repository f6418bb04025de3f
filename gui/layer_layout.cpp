// The layer's child layout and its effect watchers.
#include <new>

#include "gui/child_layout.h"
#include "gui/layer.h"
#include "gui/update_queue.h"

namespace {

constexpr int32_t kEffectGrowth = 100;

// Keeps a layout alive while it runs: a child that it moves may take the
// layer's layout away.
class LayoutHold {
 public:
  explicit LayoutHold(CChildLayout* layout) : layout_(layout) { layout_->AddRef(); }
  ~LayoutHold() { layout_->Release(); }
  LayoutHold(const LayoutHold&) = delete;
  LayoutHold& operator=(const LayoutHold&) = delete;

 private:
  CChildLayout* layout_;
};

}  // namespace

// One pass at a time: the children that the pass moves report back, and
// placing them again from inside the pass would only repeat its work.
void CLayer::RunLayout(CLayer* from) {
  if (layout_ == nullptr || laying_out_) return;
  CChildLayout* layout = layout_;
  LayoutHold hold(layout);
  laying_out_ = true;
  if (from != nullptr) {
    layout->LayoutFrom(this, from);
  } else {
    layout->Layout(this);
  }
  laying_out_ = false;
  FitToChildren();
}

void CLayer::NotifyChildAdded(CLayer* child) {
  if (layout_ == nullptr || laying_out_) return;
  CChildLayout* layout = layout_;
  LayoutHold hold(layout);
  laying_out_ = true;
  layout->OnChildAdded(this, child);
  laying_out_ = false;
  FitToChildren();
}

CChildLayout* CLayer::SetLayout(CChildLayout* layout) {
  if (layout == nullptr || layout == layout_) return layout_;
  layout->AddRef();
  if (CChildLayout* old = std::exchange(layout_, layout)) old->Release();
  RunLayout(nullptr);
  return layout_;
}

void CLayer::RelinkChildren(std::span<CLayer* const> order, CLayer* leading) {
  // The old list is taken apart as the listed children leave it; what is
  // left of it follows them.
  CLayer* rest = first_child_;
  first_child_ = last_child_ = nullptr;
  const auto relink = [&](CLayer* entry) {
    if (entry == nullptr || entry->parent_ != this || entry->relinked_) return;
    if (entry == rest) rest = rest->next_;
    if (entry->prev_ != nullptr) entry->prev_->next_ = entry->next_;
    if (entry->next_ != nullptr) entry->next_->prev_ = entry->prev_;
    LinkLast(entry);
    entry->relinked_ = true;
  };
  relink(leading);
  for (CLayer* entry : order) relink(entry);
  while (rest != nullptr) {
    CLayer* next = rest->next_;
    LinkLast(rest);
    rest = next;
  }
  for (CLayer* child = first_child_; child != nullptr; child = child->next_) child->relinked_ = false;
  AddSubtreeDirtyRect();
}

bool CLayer::AddEffect(CUpdateNode* watcher, uint64_t mask) {
  if (watcher == nullptr) return false;
  int32_t slot = 0;
  while (slot < effect_capacity_ && effects_[slot].watcher != nullptr) ++slot;
  if (slot == effect_capacity_) {
    std::unique_ptr<LayerEffect[]> larger(new (std::nothrow) LayerEffect[effect_capacity_ + kEffectGrowth]);
    if (larger == nullptr) return false;
    for (int32_t i = 0; i < effect_capacity_; ++i) larger[i] = effects_[i];
    effects_ = std::move(larger);
    effect_capacity_ += kEffectGrowth;
  }
  effects_[slot] = {watcher, mask};
  ++effect_count_;
  watcher->AddRef();
  return true;
}

void CLayer::RemoveEffect(CUpdateNode* watcher) {
  for (int32_t i = 0; i < effect_capacity_; ++i) {
    if (effects_[i].watcher != watcher || watcher == nullptr) continue;
    effects_[i] = {};
    --effect_count_;
    watcher->Release();
    return;
  }
}

void CLayer::NotifyEffects(LayerChange code) {
  for (int32_t i = 0; i < effect_capacity_; ++i) {
    if (effects_[i].watcher != nullptr && (effects_[i].mask & static_cast<uint64_t>(code)) != 0) {
      MarkUpdatePending(effects_[i].watcher);
    }
  }
}

void CLayer::ReleaseEffects() {
  std::unique_ptr<LayerEffect[]> effects = std::move(effects_);
  const int32_t capacity = effect_capacity_;
  effect_capacity_ = effect_count_ = 0;
  for (int32_t i = 0; i < capacity; ++i) {
    if (effects[i].watcher != nullptr) effects[i].watcher->Release();
  }
}

// The layer tree: links, references, geometry, alignment and properties.
#include "gui/layer.h"

#include "gui/child_layout.h"
#include "gui/compositor.h"

CLayer::CLayer(CLayer* parent) {
  if (parent == nullptr) return;
  parent->AddChild(this);
  --references_;
  foreground_ = parent->foreground_;
}

CLayer::~CLayer() { DestroyLayer(); }

void CLayer::Release() {
  if (--references_ == 0) delete this;
}

void CLayer::DestroyLayer() {
  // Every service forgets the layer before any of its memory goes.
  ForgetDyingLayer(this);
  if (CChildLayout* layout = std::exchange(layout_, nullptr)) layout->Release();
  for (CLayer* child = first_child_; child != nullptr;) {
    CLayer* next = child->next_;
    RemoveChild(child);
    child = next;
  }
  store_.reset();
  if (parent_ != nullptr) {
    // Only reached for a layer whose last reference was not its parent's.
    parent_->Unlink(this);
    parent_ = nullptr;
  }
  CObject* owner = owner_;
  owner_ = nullptr;
  if (owner != nullptr) owner->AttachLayer(nullptr);
  ReleaseEffects();
}

void CLayer::SetOwner(CObject* owner) {
  owner_ = owner;
  if (owner != nullptr) owner->AttachLayer(this);
}

int32_t CLayer::GetEffectiveAlpha() const {
  int32_t alpha = alpha_;
  for (const CLayer* up = parent_; up != nullptr; up = up->parent_) alpha = alpha * up->alpha_ / 255;
  return alpha;
}

void CLayer::Unlink(CLayer* child) {
  if (first_child_ == child) first_child_ = child->next_;
  if (last_child_ == child) last_child_ = child->prev_;
  if (child->prev_ != nullptr) child->prev_->next_ = child->next_;
  if (child->next_ != nullptr) child->next_->prev_ = child->prev_;
  child->next_ = child->prev_ = nullptr;
}

void CLayer::LinkLast(CLayer* child) {
  child->prev_ = last_child_;
  child->next_ = nullptr;
  if (last_child_ != nullptr) last_child_->next_ = child;
  last_child_ = child;
  if (first_child_ == nullptr) first_child_ = child;
}

void CLayer::LinkFirst(CLayer* child) {
  child->next_ = first_child_;
  child->prev_ = nullptr;
  if (first_child_ != nullptr) first_child_->prev_ = child;
  first_child_ = child;
  if (last_child_ == nullptr) last_child_ = child;
}

CLayer* CLayer::AddChild(CLayer* child) {
  LinkLast(child);
  child->SetParent(this);
  child->AddRef();
  return child;
}

void CLayer::RemoveChild(CLayer* child) {
  if (child->parent_ != this) return;
  // What the child covered must be composed again without it.
  child->AddSubtreeDirtyRect();
  Unlink(child);
  child->SetParent(nullptr);
  child->Release();
  // The layout may hold the child in its order; it drops it by address.
  if (layout_ != nullptr && !laying_out_) {
    CChildLayout* layout = layout_;
    layout->AddRef();
    laying_out_ = true;
    layout->OnChildRemoved(this, child);
    laying_out_ = false;
    layout->Release();
    FitToChildren();
  } else if (layout_ != nullptr) {
    layout_->OnChildRemoved(this, child);
  }
}

void CLayer::RaiseChild(CLayer* child) {
  if (child->parent_ != this || last_child_ == child) return;
  Unlink(child);
  LinkLast(child);
  child->AddSubtreeDirtyRect();
}

void CLayer::LowerChild(CLayer* child) {
  if (child->parent_ != this || first_child_ == child) return;
  Unlink(child);
  LinkFirst(child);
  child->AddSubtreeDirtyRect();
}

void CLayer::BringToFront() {
  if (parent_ != nullptr) parent_->RaiseChild(this);
  NotifyEffects(LayerChange::kRaised);
}

void CLayer::SendToBack() {
  if (parent_ != nullptr) parent_->LowerChild(this);
}

void CLayer::SetParent(CLayer* parent) {
  parent_ = parent;
  SetAnchor(parent);
}

void CLayer::SetAnchor(CLayer* anchor) {
  anchor_ = anchor;
  Invalidate();
  SetX(x_);
  SetY(y_);
}

void CLayer::InvalidateArea() { AddDirtyRect(GetCompositor(), GetDirtyBounds()); }

void CLayer::MarkDirty() {
  NotifyEffects(LayerChange::kDirty);
  dirty_ = true;
}

void CLayer::Invalidate() {
  dirty_ = true;
  InvalidateLayer(GetCompositor(), this);
}

void CLayer::AddSubtreeDirtyRect() { AddDirtyRect(GetCompositor(), GetSubtreeBounds()); }

void CLayer::PropagateScreenX() {
  screen_x_ = (anchor_ != nullptr ? anchor_->screen_x_ : 0) + x_;
  for (CLayer* child = first_child_; child != nullptr; child = child->next_) child->PropagateScreenX();
}

void CLayer::PropagateScreenY() {
  screen_y_ = (anchor_ != nullptr ? anchor_->screen_y_ : 0) + y_;
  for (CLayer* child = first_child_; child != nullptr; child = child->next_) child->PropagateScreenY();
}

// Both the old and the new extent of the subtree are composed again.
void CLayer::SetX(int32_t x) {
  const int32_t old = x_;
  AddSubtreeDirtyRect();
  x_ = x;
  PropagateScreenX();
  AddSubtreeDirtyRect();
  if (parent_ != nullptr) parent_->InvalidateFlattenedAncestors();
  NotifyEffects(LayerChange::kX);
  if (owner_ != nullptr) owner_->OnXChanged();
  if (x != old && parent_ != nullptr) parent_->OnChildGeometryChanged(this, !exclude_from_layout);
}

void CLayer::SetY(int32_t y) {
  const int32_t old = y_;
  AddSubtreeDirtyRect();
  y_ = y;
  PropagateScreenY();
  AddSubtreeDirtyRect();
  if (parent_ != nullptr) parent_->InvalidateFlattenedAncestors();
  NotifyEffects(LayerChange::kY);
  if (owner_ != nullptr) owner_->OnYChanged();
  if (y != old && parent_ != nullptr) parent_->OnChildGeometryChanged(this, !exclude_from_layout);
}

void CLayer::SetWidth(int32_t width) {
  const int32_t old = width_;
  InvalidateArea();
  width_ = width;
  RunLayout(nullptr);
  store_.reset();
  ApplyAlignment();
  Invalidate();
  NotifyEffects(LayerChange::kWidth);
  if (owner_ != nullptr) owner_->OnWidthChanged();
  if (width != old && parent_ != nullptr) parent_->OnChildGeometryChanged(this, !exclude_from_layout);
  if (keep_inside) KeepInsideClipArea();
}

void CLayer::SetHeight(int32_t height) {
  const int32_t old = height_;
  InvalidateArea();
  height_ = height;
  RunLayout(nullptr);
  store_.reset();
  ApplyAlignment();
  Invalidate();
  NotifyEffects(LayerChange::kHeight);
  if (owner_ != nullptr) owner_->OnHeightChanged();
  if (height != old && parent_ != nullptr) parent_->OnChildGeometryChanged(this, !exclude_from_layout);
  if (keep_inside) KeepInsideClipArea();
}

void CLayer::ApplyAlignment() {
  if (parent_ != nullptr) {
    switch (horizontal_alignment_) {
      case Alignment::kStart:
        SetX(horizontal_margin);
        break;
      case Alignment::kCentre:
        SetX((parent_->width_ - width_) / 2);
        break;
      case Alignment::kEnd:
        SetX(parent_->width_ - horizontal_margin - width_);
        break;
      case Alignment::kFree:
        break;
    }
    switch (vertical_alignment_) {
      case Alignment::kStart:
        SetY(vertical_margin);
        break;
      case Alignment::kCentre:
        SetY((parent_->height_ - height_) / 2);
        break;
      case Alignment::kEnd:
        SetY(parent_->height_ - vertical_margin - height_);
        break;
      case Alignment::kFree:
        break;
    }
  }
  for (CLayer* child = first_child_; child != nullptr; child = child->next_) child->ApplyAlignment();
}

void CLayer::SetHorizontalAlignment(Alignment alignment) {
  horizontal_alignment_ = alignment;
  ApplyAlignment();
  InvalidateLayer(GetCompositor(), this);
}

void CLayer::SetVerticalAlignment(Alignment alignment) {
  vertical_alignment_ = alignment;
  ApplyAlignment();
  InvalidateLayer(GetCompositor(), this);
}

// The alpha of every layer below changes with it.
void CLayer::SetAlpha(uint8_t alpha) {
  alpha_ = alpha;
  AddSubtreeDirtyRect();
}

void CLayer::SetBackgroundColor(uint32_t color) {
  background_ = color;
  needs_repaint = true;
  InvalidateLayer(GetCompositor(), this);
}

void CLayer::SetForegroundColor(uint32_t color) {
  foreground_ = color;
  needs_repaint = true;
  InvalidateLayer(GetCompositor(), this);
}

// A hidden layer's pixels must leave the screen: its area is recorded
// before it stops being composed, and again when it comes back.
void CLayer::SetVisible(bool visible) {
  if (visible_ && !visible) AddSubtreeDirtyRect();
  const bool changed = visible_ != visible;
  visible_ = visible;
  InvalidateLayer(GetCompositor(), this);
  if (visible) AddSubtreeDirtyRect();
  RunLayout(nullptr);
  // A hidden child takes no room in its parent's layout.
  if (changed && parent_ != nullptr) parent_->OnChildGeometryChanged(this, !exclude_from_layout);
}

gfx::Rect CLayer::GetBounds() const {
  return {static_cast<float>(screen_x_), static_cast<float>(screen_y_), static_cast<float>(screen_x_ + width_),
          static_cast<float>(screen_y_ + height_)};
}

// A layer's turn carries its children with it.
gfx::Rect CLayer::GetSubtreeBounds() const {
  gfx::Rect bounds = OutsetBounds();
  for (const CLayer* child = first_child_; child != nullptr; child = child->next_) {
    if (child->visible_) bounds.Join(child->GetSubtreeBounds());
  }
  return TurnedExtent(bounds);
}

bool CLayer::ContainsPoint(int32_t x, int32_t y) const {
  return screen_x_ <= x && x < screen_x_ + width_ && screen_y_ <= y && y < screen_y_ + height_;
}

bool CLayer::IsInTree(const CLayer* root) const {
  for (const CLayer* up = this; up != nullptr; up = up->parent_) {
    if (up == root) return true;
  }
  return false;
}

void CLayer::FitToChildren() {
  if (!auto_size && !auto_width && !auto_height) return;
  int32_t w = 0;
  int32_t h = 0;
  for (const CLayer* child = first_child_; child != nullptr; child = child->next_) {
    if (!child->visible_) continue;
    w = std::max(w, child->width_ + child->x_);
    h = std::max(h, child->height_ + child->y_);
  }
  if (w != width_ && (auto_size || auto_width)) SetWidth(w + auto_size_padding_a + auto_size_padding_b);
  if (h != height_ && (auto_size || auto_height)) SetHeight(h);
}

// While the layout runs, the children it moves report back here; the pass
// itself places them all and fits the layer once at its end.
void CLayer::OnChildGeometryChanged(CLayer* child, bool relayout) {
  if (laying_out_) return;
  FitToChildren();
  if (relayout) {
    RunLayout(child);
    NotifyEffects(LayerChange::kRelayout);
  }
}

void CLayer::Relayout() {
  RunLayout(nullptr);
  NotifyEffects(LayerChange::kRelayout);
}

void CLayer::SetImageVisible(bool visible) {
  if (visible || image_visible_) needs_repaint = true;
  image_visible_ = visible;
  Invalidate();
}

// Painting into backing stores and composing them into the frame.
#include <algorithm>

#include "gfx/blend.h"
#include "gui/compositor.h"
#include "gui/layer.h"

namespace {

constexpr int32_t kOpaqueAlpha = 255;
constexpr int32_t kBlurBehindRadius = 10;

}  // namespace

bool CLayer::ReleaseIfOffScreen() {
  if (!visible_) {
    ReleaseBackingStores();
    return true;
  }
  const CLayer* root = GetCompositor().root_layer;
  if (root == nullptr) return false;
  const bool off = (screen_x_ < 0 && screen_x_ + width_ < 0) || screen_x_ > root->width_ ||
                   (screen_y_ < 0 && screen_y_ + height_ < 0) || screen_y_ > root->height_;
  if (off) ReleaseBackingStores();
  return off;
}

void CLayer::ReleaseBackingStores() {
  if (store_ != nullptr) {
    dirty_ = true;
    store_.reset();
  }
  for (CLayer* child = first_child_; child != nullptr; child = child->next_) child->ReleaseBackingStores();
}

void CLayer::Render() {
  if (ReleaseIfOffScreen()) return;
  if (dirty_ && needs_repaint) PaintStore();
  for (CLayer* child = first_child_; child != nullptr; child = child->next_) child->Render();
}

// Only a layer that paints gets a store; a store that cannot be made leaves
// the layer drawing nothing. An opaque ground fills the whole store, and
// source-over never lowers alpha, so such a store is copied, not blended.
void CLayer::PaintStore() {
  if (store_ == nullptr) store_ = LayerBackingStore::Create(width_, height_);
  if (store_ != nullptr) {
    store_->bitmap.SetOpaque(opaque || gfx::AlphaOf(background_) == gfx::kChannelMax);
    if (!keep_contents) store_->bitmap.Erase();
    gfx::Canvas& canvas = store_->canvas;
    canvas.Save(gfx::Canvas::kSaveAll);
    if (scale_ != 1.0F) canvas.Scale(scale_, scale_);
    if (background_ != 0) {
      gfx::Paint fill;
      fill.color = background_;
      canvas.DrawPaint(fill);
    }
    PaintImage(canvas);
    if (owner_ != nullptr) owner_->Paint(canvas);
    canvas.Restore();
  }
  InvalidateArea();
  dirty_ = false;
  InvalidateFlattenedAncestors();
}

bool CLayer::CoversOpaquely(const gfx::IRect& area) const {
  if (store_ == nullptr || !store_->bitmap.IsOpaque() || use_color_matrix) return false;
  const gfx::IRect drawn{screen_x_, screen_y_, screen_x_ + std::min(width_, store_->bitmap.Width()),
                         screen_y_ + std::min(height_, store_->bitmap.Height())};
  return drawn.Contains(area);
}

// In reverse composing order: the children from the last, then the layer's
// own store. A translucent, turned or flattened subtree covers nothing, and
// a clipping layer's children cover only what lies inside it.
const CLayer* CLayer::FindOpaqueCover(const gfx::IRect& area, int32_t parent_alpha) const {
  const int32_t alpha = parent_alpha * alpha_ / kOpaqueAlpha;
  if (!visible_ || alpha != kOpaqueAlpha || rotation_ != 0 || flatten_children_) return nullptr;
  if (clip_children && !gfx::IRect{screen_x_, screen_y_, screen_x_ + width_, screen_y_ + height_}.Contains(area)) {
    return nullptr;
  }
  for (const CLayer* child = last_child_; child != nullptr; child = child->prev_) {
    if (const CLayer* cover = child->FindOpaqueCover(area, alpha)) return cover;
  }
  return CoversOpaquely(area) ? this : nullptr;
}

void CLayer::Compose(gfx::Canvas& canvas, const gfx::Rect& clip, int32_t parent_alpha, const CLayer* cover) {
  if (!visible_) return;
  // Before the cover in composing order: its pixels would all be drawn over.
  if (cover != nullptr && !cover->IsInTree(this)) return;
  // The cover's ancestors still set up the clip and turn of what follows.
  const bool hidden = cover != nullptr && cover != this;
  if (cover == this) cover = nullptr;
  const int32_t alpha = parent_alpha * alpha_ / kOpaqueAlpha;
  if (blur_behind && !hidden) {
    gfx::Rect behind = GetBounds();
    if (behind.IntersectWith(clip)) BoxBlurArea(canvas.Target(), behind.RoundOut(), kBlurBehindRadius);
  }
  canvas.Save(gfx::Canvas::kSaveAll);
  gfx::Rect area = clip;
  const bool inside = !clip_children || area.IntersectWith(GetBounds());
  if (inside) {
    if (clip_children) canvas.ClipRect(area);
    if (rotation_ != 0) {
      canvas.Rotate(static_cast<float>(rotation_), static_cast<float>(screen_x_ + pivot_x_),
                    static_cast<float>(screen_y_ + pivot_y_));
    }
    if (flatten_children_) {
      ComposeFlattened(canvas, area, alpha);
    } else {
      if (store_ != nullptr && !hidden) ComposeStore(canvas, area, alpha);
      for (CLayer* child = first_child_; child != nullptr; child = child->next_) {
        child->Compose(canvas, area, alpha, cover);
        if (cover != nullptr && cover->IsInTree(child)) cover = nullptr;
      }
    }
  }
  canvas.Restore();
}

// Only the part inside the clip is copied. Under a turn the clip, in screen
// space, does not bound the store's part that lands in it, so the whole
// store is drawn and the canvas's clip cuts it.
void CLayer::ComposeStore(gfx::Canvas& canvas, const gfx::Rect& clip, int32_t alpha) {
  gfx::Rect part = GetBounds();
  if (alpha == 0 || (canvas.GetMatrix().IsTranslate() && !part.IntersectWith(clip))) return;
  const gfx::IRect source = part.RoundOut();
  const gfx::IRect local{source.left - screen_x_, source.top - screen_y_, source.right - screen_x_,
                         source.bottom - screen_y_};
  const gfx::Rect destination{static_cast<float>(source.left), static_cast<float>(source.top),
                              static_cast<float>(source.right), static_cast<float>(source.bottom)};
  if (alpha == kOpaqueAlpha && !use_color_matrix) {
    canvas.DrawBitmapRect(store_->bitmap, &local, destination);
    return;
  }
  gfx::Paint fade;
  fade.color = static_cast<uint32_t>(alpha) << 24;
  if (use_color_matrix) fade.color_filter.emplace(color_matrix_);
  canvas.DrawBitmapRect(store_->bitmap, &local, destination, &fade);
}

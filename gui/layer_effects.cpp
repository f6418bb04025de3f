// What composition does beyond copying stores: turning about a pivot, the
// outset that widens a layer's dirty area, scaled painting, the colour
// matrix, a flattened image of the subtree, blur behind, and keeping a layer
// inside its clipping ancestor.
#include <cmath>

#include "gfx/matrix.h"
#include "gui/compositor.h"
#include "gui/layer.h"

namespace {

constexpr int32_t kOpaqueAlpha = 255;

gfx::Rect Turned(const gfx::Rect& r, float degrees, float px, float py) {
  double s = 0;
  double c = 0;
  gfx::SinCosDegrees(degrees, s, c);
  double left = 1e9;
  double top = 1e9;
  double right = -1e9;
  double bottom = -1e9;
  for (const auto& [x, y] : {std::pair{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}}) {
    const double tx = px + (x - px) * c - (y - py) * s;
    const double ty = py + (x - px) * s + (y - py) * c;
    left = std::min(left, tx);
    top = std::min(top, ty);
    right = std::max(right, tx);
    bottom = std::max(bottom, ty);
  }
  return {static_cast<float>(std::trunc(left) - 1), static_cast<float>(std::trunc(top) - 1),
          static_cast<float>(std::trunc(right) + 1), static_cast<float>(std::trunc(bottom) + 1)};
}

}  // namespace

gfx::Rect CLayer::GetDirtyBounds() const { return TurnedExtent(OutsetBounds()); }

gfx::Rect CLayer::OutsetBounds() const {
  gfx::Rect r = GetBounds();
  if (outset_enabled_) {
    const auto by = static_cast<float>(outset_size_);
    r = {r.left - by, r.top - by, r.right + by, r.bottom + by};
  }
  return r;
}

gfx::Rect CLayer::TurnedExtent(gfx::Rect r) const {
  if (rotation_ != 0) {
    r.Join(Turned(r, static_cast<float>(rotation_), static_cast<float>(screen_x_ + pivot_x_),
                  static_cast<float>(screen_y_ + pivot_y_)));
  }
  return r;
}

void CLayer::SetRotation(int32_t degrees) {
  InvalidateArea();
  rotation_ = degrees;
  InvalidateArea();
  InvalidateFlattenedAncestors();
}

void CLayer::SetRotationPivot(int32_t x, int32_t y) {
  InvalidateArea();
  pivot_x_ = x;
  pivot_y_ = y;
  InvalidateArea();
}

void CLayer::SetOutset(bool enabled, int32_t size) {
  InvalidateArea();
  outset_enabled_ = enabled;
  outset_size_ = size;
  InvalidateArea();
  if (parent_ != nullptr) parent_->InvalidateFlattenedAncestors();
}

void CLayer::SetScale(float scale) {
  scale_ = scale;
  InvalidateLayer(GetCompositor(), this);
}

void CLayer::SetFlattenChildren(bool flatten) {
  flatten_children_ = flatten;
  flattened_valid_ = false;
  InvalidateArea();
}

void CLayer::InvalidateFlattenedAncestors() {
  for (CLayer* up = this; up != nullptr; up = up->parent_) {
    if (up->flatten_children_) up->flattened_valid_ = false;
  }
}

// The store and every child, drawn once into an image of the layer's size.
void CLayer::FlattenToImage() {
  flattened_.reset();
  flattened_ = gfx::Bitmap::Allocate(width_, height_);
  if (!flattened_) return;
  gfx::Canvas canvas(*flattened_);
  canvas.Translate(static_cast<float>(-screen_x_), static_cast<float>(-screen_y_));
  const gfx::Rect bounds = GetBounds();
  if (store_ != nullptr)
    canvas.DrawBitmap(store_->bitmap, static_cast<float>(screen_x_), static_cast<float>(screen_y_));
  for (CLayer* child = first_child_; child != nullptr; child = child->next_)
    child->Compose(canvas, bounds, kOpaqueAlpha);
  flattened_valid_ = true;
}

void CLayer::ComposeFlattened(gfx::Canvas& canvas, const gfx::Rect& clip, int32_t alpha) {
  if (!flattened_valid_) FlattenToImage();
  if (!flattened_) return;
  gfx::Rect part = GetBounds();
  // As with a store: under a turn the image is drawn whole and cut by the canvas's clip.
  if (alpha == 0 || (canvas.GetMatrix().IsTranslate() && !part.IntersectWith(clip))) return;
  const gfx::IRect source = part.RoundOut();
  const gfx::IRect local{source.left - screen_x_, source.top - screen_y_, source.right - screen_x_,
                         source.bottom - screen_y_};
  const gfx::Rect destination{static_cast<float>(source.left), static_cast<float>(source.top),
                              static_cast<float>(source.right), static_cast<float>(source.bottom)};
  gfx::Paint fade;
  fade.color = static_cast<uint32_t>(alpha) << 24;
  canvas.DrawBitmapRect(*flattened_, &local, destination, alpha == kOpaqueAlpha ? nullptr : &fade);
}

bool CLayer::HasBlurBehind() const {
  if (!visible_) return false;
  if (blur_behind) return true;
  for (const CLayer* child = first_child_; child != nullptr; child = child->next_) {
    if (child->HasBlurBehind()) return true;
  }
  return false;
}

CLayer* CLayer::FindClippingAncestor() {
  for (CLayer* up = parent_; up != nullptr; up = up->parent_) {
    if (up->clip_children) return up;
  }
  return GetCompositor().root_layer;
}

void CLayer::KeepInsideClipArea() {
  const CLayer* area = FindClippingAncestor();
  if (area == nullptr) return;
  const gfx::Rect k = area->GetBounds();
  const gfx::Rect l = GetBounds();
  const bool inside =
      !k.IsEmpty() && !l.IsEmpty() && l.left >= k.left && l.top >= k.top && l.right <= k.right && l.bottom <= k.bottom;
  if (inside) return;
  // Back over the far edge first, so that the near edge wins for a layer
  // larger than the area.
  float dx = l.right > k.right ? k.right - l.right : 0;
  if (l.left + dx < k.left) dx = k.left - l.left;
  float dy = l.bottom > k.bottom ? k.bottom - l.bottom : 0;
  if (l.top + dy < k.top) dy = k.top - l.top;
  SetX(x_ + static_cast<int32_t>(dx));
  SetY(y_ + static_cast<int32_t>(dy));
}

gfx::Bitmap* CLayer::LockPixels() {
  needs_repaint = true;
  if (store_ == nullptr) store_ = LayerBackingStore::Create(width_, height_);
  if (store_ == nullptr) return nullptr;
  // The caller may write any pixel, so only its own promise makes the store opaque.
  store_->bitmap.SetOpaque(opaque);
  return &store_->bitmap;
}

namespace {

// One pass of a box blur over `count` pixels `step` apart, in place, with a
// window of 2 x radius + 1 clamped at the ends.
void BlurLine(gfx::Pixel* first, int32_t count, int32_t step, int32_t radius, gfx::Pixel* scratch) {
  for (int32_t i = 0; i < count; ++i) scratch[i] = first[static_cast<ptrdiff_t>(i) * step];
  for (int32_t i = 0; i < count; ++i) {
    uint32_t sums[4] = {};
    const int32_t from = std::max(0, i - radius);
    const int32_t to = std::min(count - 1, i + radius);
    for (int32_t j = from; j <= to; ++j) {
      for (int channel = 0; channel < 4; ++channel) sums[channel] += (scratch[j] >> (channel * 8)) & 0xFF;
    }
    const auto n = static_cast<uint32_t>(to - from + 1);
    gfx::Pixel out = 0;
    for (int channel = 0; channel < 4; ++channel) out |= (sums[channel] / n) << (channel * 8);
    first[static_cast<ptrdiff_t>(i) * step] = out;
  }
}

}  // namespace

void BoxBlurArea(gfx::Bitmap& bitmap, const gfx::IRect& area, int32_t radius) {
  const gfx::IRect r = area.Intersect({0, 0, bitmap.Width(), bitmap.Height()});
  if (r.IsEmpty()) return;
  std::unique_ptr<gfx::Pixel[]> scratch(new (std::nothrow) gfx::Pixel[std::max(r.Width(), r.Height())]);
  if (scratch == nullptr) return;
  for (int32_t y = r.top; y < r.bottom; ++y) BlurLine(&bitmap.At(r.left, y), r.Width(), 1, radius, scratch.get());
  for (int32_t x = r.left; x < r.right; ++x) {
    BlurLine(&bitmap.At(x, r.top), r.Height(), bitmap.Stride(), radius, scratch.get());
  }
}

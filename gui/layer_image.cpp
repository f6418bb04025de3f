// The layer's picture: borrowed from the image caches, stretched over the
// layer while ImageVisible is set. A missing picture is 0 x 0 and draws
// nothing.
#include "gfx/canvas.h"
#include "gui/files/image_cache.h"
#include "gui/layer.h"

void CLayer::ShowImage(const gfx::Bitmap* image) {
  image_ = image;
  image_width_ = image != nullptr ? image->Width() : 0;
  image_height_ = image != nullptr ? image->Height() : 0;
  Invalidate();
}

void CLayer::SetImagePath(const char* path) { ShowImage(LoadImageCached(GetPlaceholderImage(), path)); }

void CLayer::SetImageById(const EFI_GUID* pack, uint16_t id) {
  if (pack == nullptr) return ShowImage(GetPlaceholderImage().bitmap.get());
  ShowImage(LoadImageByIdCached(GetPlaceholderImage(), *pack, id));
}

void CLayer::SetImageFromMemory(const void* pixels, size_t byte_count, const EFI_GUID& key) {
  ShowImage(LoadImageFromMemoryCached(GetPlaceholderImage(), pixels, byte_count, width_, height_, key));
}

void CLayer::PaintImage(gfx::Canvas& canvas) const {
  if (!image_visible_ || image_ == nullptr || image_->Empty()) return;
  canvas.DrawBitmapRect(*image_, nullptr, gfx::Rect::FromSize(static_cast<float>(width_), static_cast<float>(height_)));
}

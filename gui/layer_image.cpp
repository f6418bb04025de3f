// The layer's picture: borrowed from the image caches, drawn by Render.
#include "gui/layer.h"
#include "gui/memory_images.h"

void CLayer::SetImage(const gfx::Bitmap* image) {
  image_ = image;
  Invalidate();
}

void CLayer::SetImageFromMemory(const void* pixels, UINTN size, const EFI_GUID* key) {
  SetImage(StoreMemoryImage(pixels, size, width_, height_, *key));
}

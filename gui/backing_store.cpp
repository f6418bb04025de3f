#include "gui/backing_store.h"

#include <new>

std::unique_ptr<LayerBackingStore> LayerBackingStore::Create(int32_t width, int32_t height) {
  std::optional<gfx::Bitmap> bitmap = gfx::Bitmap::Allocate(width, height);
  if (!bitmap) return nullptr;
  return std::unique_ptr<LayerBackingStore>(new (std::nothrow) LayerBackingStore(std::move(*bitmap)));
}

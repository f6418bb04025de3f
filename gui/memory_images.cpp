#include "gui/memory_images.h"

#include <array>
#include <cstring>

namespace {

// Keys in use: the input panel's picture, and room for a few more.
constexpr int kMemoryImageSlots = 4;
constexpr uint32_t kOpaque = 0xFF000000;

struct MemoryImage {
  EFI_GUID key{};
  gfx::Bitmap bitmap;
};

[[clang::no_destroy]] constinit std::array<MemoryImage, kMemoryImageSlots> MemoryImages{};

MemoryImage* SlotFor(const EFI_GUID& key) {
  MemoryImage* free_slot = nullptr;
  for (MemoryImage& image : MemoryImages) {
    if (!image.bitmap.Empty() && image.key == key) return &image;
    if (image.bitmap.Empty() && free_slot == nullptr) free_slot = &image;
  }
  return free_slot;
}

}  // namespace

const gfx::Bitmap* StoreMemoryImage(const void* pixels, UINTN size, int32_t width, int32_t height,
                                    const EFI_GUID& key) {
  if (pixels == nullptr || size == 0) return nullptr;
  MemoryImage* slot = SlotFor(key);
  if (slot == nullptr) return nullptr;
  std::optional<gfx::Bitmap> bitmap = gfx::Bitmap::Allocate(width, height);
  if (!bitmap.has_value()) return nullptr;
  const auto count = static_cast<UINTN>(width) * static_cast<UINTN>(height);
  if (size / sizeof(uint32_t) >= count) {
    for (int32_t y = 0; y < height; ++y) {
      std::span<gfx::Pixel> row = bitmap->Row(y);
      std::memcpy(row.data(), static_cast<const uint32_t*>(pixels) + static_cast<UINTN>(y) * width, row.size_bytes());
      for (gfx::Pixel& pixel : row) pixel |= kOpaque;
    }
    bitmap->SetOpaque(true);
  }
  slot->key = key;
  slot->bitmap = std::move(*bitmap);
  return &slot->bitmap;
}

void ReleaseMemoryImages() {
  for (MemoryImage& image : MemoryImages) image = MemoryImage{};
}

// The pictures that layers show, each decoded once: by file path, by image
// id of an image pack, and by 16-byte key (firmware-volume files, and raw
// pixels handed over in memory). The caches own the bitmaps and layers
// borrow them; a cached picture lives until the caches are released, a
// memory picture until the next one under its key. Whatever cannot be
// loaded shows the placeholder, which is itself null when its file is
// missing: callers accept a null image.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "gfx/bitmap.h"
#include "platform/uefi/base.h"

inline constexpr char kPlaceholderImagePath[] = "file://invalid.png";
// Picture files larger than this are not read.
inline constexpr uint32_t kPictureFileLimit = 16U << 20;
// Paths of this many bytes or more are decoded each time, not cached.
inline constexpr size_t kCachedPathLimit = 256;

struct PlaceholderImage {
  std::unique_ptr<gfx::Bitmap> bitmap;
};

PlaceholderImage& GetPlaceholderImage();
const gfx::Bitmap* LoadImageCached(PlaceholderImage& holder, const char* path);
const gfx::Bitmap* LoadImageByIdCached(PlaceholderImage& holder, const EFI_GUID& pack, uint16_t id);
const gfx::Bitmap* LoadImageFromMemoryCached(PlaceholderImage& holder, const void* pixels, size_t byte_count,
                                             int32_t width, int32_t height, const EFI_GUID& key);

std::unique_ptr<gfx::Bitmap> DecodeImageFile(const char* path);
std::unique_ptr<gfx::Bitmap> DecodeImageFromGuid(const EFI_GUID& file);
std::unique_ptr<gfx::Bitmap> DecodeImageFromPackage(const EFI_GUID& pack, uint16_t id);
// A picture file decoded into a bitmap; null for data no decoder takes.
std::unique_ptr<gfx::Bitmap> DecodePictureBytes(std::span<const uint8_t> file);

// Frees every cached bitmap and the placeholder; layers must show none.
void ReleaseImageCaches();

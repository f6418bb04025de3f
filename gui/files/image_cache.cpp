#include "gui/files/image_cache.h"

#include <cstring>
#include <new>

// uthash allocates fallibly; an entry that cannot be added is not cached.
#define uthash_malloc(size) ::operator new((size), std::nothrow)
#define uthash_free(block, size) ::operator delete(block)
#define HASH_NONFATAL_OOM 1
#include <uthash.h>

#include "gfx/decode/image_decoder.h"
#include "gui/files/stream_file.h"

namespace {

struct PathEntry {
  char path[kCachedPathLimit];
  std::unique_ptr<gfx::Bitmap> bitmap;
  UT_hash_handle hh;
};

struct IdEntry {
  uint32_t id;
  std::unique_ptr<gfx::Bitmap> bitmap;
  UT_hash_handle hh;
};

struct KeyEntry {
  EFI_GUID key;
  std::unique_ptr<gfx::Bitmap> bitmap;
  UT_hash_handle hh;
};

struct ImageCaches {
  PathEntry* paths = nullptr;
  IdEntry* ids = nullptr;
  KeyEntry* keys = nullptr;
  PlaceholderImage* placeholder = nullptr;
};

constinit ImageCaches Caches;

template <typename Entry>
void FreeTable(Entry*& table) {
  Entry* entry = nullptr;
  Entry* next = nullptr;
  HASH_ITER(hh, table, entry, next) {
    HASH_DEL(table, entry);
    delete entry;
  }
}

const gfx::Bitmap* Fallback(const PlaceholderImage& holder) { return holder.bitmap.get(); }

KeyEntry* FindKey(const EFI_GUID& key) {
  KeyEntry* entry = nullptr;
  HASH_FIND(hh, Caches.keys, &key, sizeof key, entry);
  return entry;
}

// Adds under `key`; false when memory is short, and nothing is cached.
bool AddKey(const EFI_GUID& key, std::unique_ptr<gfx::Bitmap>& bitmap) {
  auto* entry = new (std::nothrow) KeyEntry{key, nullptr, {}};
  if (entry == nullptr) return false;
  entry->bitmap = std::move(bitmap);
  HASH_ADD(hh, Caches.keys, key, sizeof(EFI_GUID), entry);
  return true;
}

}  // namespace

PlaceholderImage& GetPlaceholderImage() {
  if (Caches.placeholder == nullptr) {
    Caches.placeholder = new PlaceholderImage{DecodeImageFile(kPlaceholderImagePath)};
  }
  return *Caches.placeholder;
}

std::unique_ptr<gfx::Bitmap> DecodePictureBytes(std::span<const uint8_t> file) {
  std::unique_ptr<gfx::CImageDecoder> decoder = gfx::CreateImageDecoder(file);
  gfx::DecodedPicture picture;
  if (decoder == nullptr || !decoder->Decode(file, picture)) return nullptr;
  auto bitmap = gfx::Bitmap::Allocate(static_cast<int32_t>(picture.width), static_cast<int32_t>(picture.height));
  if (!bitmap) return nullptr;
  bool opaque = true;
  for (uint32_t y = 0; y < picture.height; ++y) {
    std::span<gfx::Pixel> row = bitmap->Row(static_cast<int32_t>(y));
    for (uint32_t x = 0; x < picture.width; ++x) {
      const uint32_t color = picture.pixels[static_cast<size_t>(y) * picture.width + x];
      opaque = opaque && gfx::AlphaOf(color) == gfx::kChannelMax;
      row[x] = gfx::Premultiply(color);
    }
  }
  bitmap->SetOpaque(opaque);
  return std::unique_ptr<gfx::Bitmap>(new (std::nothrow) gfx::Bitmap(std::move(*bitmap)));
}

std::unique_ptr<gfx::Bitmap> DecodeImageFile(const char* path) {
  StreamFilePtr file = OpenStreamFile(path, kStreamRead);
  if (file == nullptr) return nullptr;
  auto bytes = ReadWholeStream(*file, kPictureFileLimit);
  if (!bytes) return nullptr;
  return DecodePictureBytes({bytes->get(), file->Size()});
}

const gfx::Bitmap* LoadImageCached(PlaceholderImage& holder, const char* path) {
  // A path too long for an entry could not be kept, and nothing else
  // would own its picture.
  if (path == nullptr || std::strlen(path) >= kCachedPathLimit) return Fallback(holder);
  const size_t length = std::strlen(path);
  PathEntry* entry = nullptr;
  HASH_FIND(hh, Caches.paths, path, length, entry);
  if (entry != nullptr) return entry->bitmap.get();
  std::unique_ptr<gfx::Bitmap> bitmap = DecodeImageFile(path);
  if (bitmap == nullptr) return Fallback(holder);
  entry = new (std::nothrow) PathEntry{};
  if (entry == nullptr) return Fallback(holder);
  std::memcpy(entry->path, path, length);
  entry->bitmap = std::move(bitmap);
  HASH_ADD_KEYPTR(hh, Caches.paths, entry->path, length, entry);
  return entry->bitmap.get();
}

// The id cache is keyed by the id alone: the first pack asked for an id
// gives it its picture.
const gfx::Bitmap* LoadImageByIdCached(PlaceholderImage& holder, const EFI_GUID& pack, uint16_t id) {
  if (id == 0) {
    if (KeyEntry* entry = FindKey(pack)) return entry->bitmap.get();
    std::unique_ptr<gfx::Bitmap> bitmap = DecodeImageFromGuid(pack);
    if (bitmap == nullptr) return Fallback(holder);
    const gfx::Bitmap* shown = bitmap.get();
    return AddKey(pack, bitmap) ? shown : Fallback(holder);
  }
  const uint32_t key = id;
  IdEntry* entry = nullptr;
  HASH_FIND(hh, Caches.ids, &key, sizeof key, entry);
  if (entry != nullptr) return entry->bitmap.get();
  std::unique_ptr<gfx::Bitmap> bitmap = DecodeImageFromPackage(pack, id);
  if (bitmap == nullptr) return Fallback(holder);
  entry = new (std::nothrow) IdEntry{key, std::move(bitmap), {}};
  if (entry == nullptr) return Fallback(holder);
  HASH_ADD(hh, Caches.ids, id, sizeof(uint32_t), entry);
  return entry->bitmap.get();
}

const gfx::Bitmap* LoadImageFromMemoryCached(PlaceholderImage& holder, const void* pixels, size_t byte_count,
                                             int32_t width, int32_t height, const EFI_GUID& key) {
  if (pixels == nullptr || byte_count == 0) return Fallback(holder);
  auto made = gfx::Bitmap::Allocate(width, height);
  if (!made) return Fallback(holder);
  auto bitmap = std::unique_ptr<gfx::Bitmap>(new (std::nothrow) gfx::Bitmap(std::move(*made)));
  if (bitmap == nullptr) return Fallback(holder);
  // Blt pixels carry no alpha: what arrives is shown opaque. Too few bytes
  // leave the picture transparent.
  const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (byte_count >= count * sizeof(gfx::Pixel)) {
    const auto* source = static_cast<const uint8_t*>(pixels);
    for (uint64_t i = 0; i < count; ++i) {
      uint32_t pixel = 0;
      std::memcpy(&pixel, source + i * sizeof pixel, sizeof pixel);
      bitmap->Pixels()[i] = pixel | (gfx::kChannelMax << gfx::kAlphaShift);
    }
    bitmap->SetOpaque(true);
  }
  const gfx::Bitmap* shown = bitmap.get();
  if (KeyEntry* entry = FindKey(key)) {
    entry->bitmap = std::move(bitmap);
    return shown;
  }
  return AddKey(key, bitmap) ? shown : Fallback(holder);
}

void ReleaseImageCaches() {
  FreeTable(Caches.paths);
  FreeTable(Caches.ids);
  FreeTable(Caches.keys);
  delete Caches.placeholder;
  Caches.placeholder = nullptr;
}

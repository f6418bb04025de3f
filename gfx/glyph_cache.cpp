/*
 * Keeps copies of rendered glyphs in a hash table that owns its entries, with a small
 * direct-mapped array of borrowed pointers in front. Find tries the array, then the table; after a
 * miss the caller renders the glyph and passes its slot to Insert. Returned pointers last until
 * the next Clear, which Insert itself may trigger.
 */
#include "gfx/glyph_cache.h"

#include <new>

// uthash allocates through the kit's fallible allocation and reports running
// out instead of ending the program; an entry that could not be added is
// simply not cached.
#define uthash_malloc(size) ::operator new((size), std::nothrow)
#define uthash_free(block, size) ::operator delete(block)
#define HASH_NONFATAL_OOM 1
// Expands inside Insert, where it sets the local `added_`; any other function that adds entries
// needs such a local too.
#define uthash_nonfatal_oom(entry) (added_ = false)
#include <uthash.h>

namespace gfx {

struct GlyphCache::Entry {
  GlyphKey key;
  Glyph glyph;
  UT_hash_handle hh;
};

GlyphCache::~GlyphCache() { Clear(); }

void GlyphCache::Clear() {
  Entry* entry = nullptr;
  Entry* next = nullptr;
  HASH_ITER(hh, table_, entry, next) {
    HASH_DEL(table_, entry);
    delete entry;
  }
  // These slots point into the entries just deleted, so they must be emptied too. The hit and miss
  // counts carry on.
  recent_ = {};
  size_ = 0;
}

const Glyph* GlyphCache::Find(const GlyphKey& key) {
  // Code points 65 and 321 share slot 65, and so do two sizes of one character, hence the
  // comparison of both key fields.
  Recent& recent = recent_[key.code_point % kRecentSlots];
  if (recent.entry != nullptr && recent.key.code_point == key.code_point && recent.key.size_26_6 == key.size_26_6) {
    ++hits_;
    return &recent.entry->glyph;
  }
  Entry* entry = nullptr;
  HASH_FIND(hh, table_, &key, sizeof key, entry);
  if (entry == nullptr) {
    ++misses_;
    return nullptr;
  }
  recent = {key, entry};
  ++hits_;
  return &entry->glyph;
}

const Glyph* GlyphCache::Insert(const GlyphKey& key, FT_GlyphSlot slot) {
  if (size_ >= kMaxGlyphs) Clear();
  const FT_Bitmap& bitmap = slot->bitmap;
  auto* entry = new (std::nothrow) Entry{};
  if (entry == nullptr) return nullptr;
  entry->key = key;
  Glyph& g = entry->glyph;
  // One pixel is 64 in 26.6, and 64 << 10 is 65536, one pixel in 16.16.
  g.advance = static_cast<int64_t>(slot->advance.x) << 10;  // 26.6 -> 16.16
  g.lsb_delta = static_cast<int32_t>(slot->lsb_delta);
  g.rsb_delta = static_cast<int32_t>(slot->rsb_delta);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int32_t>(bitmap.width);
  g.rows = static_cast<int32_t>(bitmap.rows);
  const size_t count = static_cast<size_t>(g.width) * static_cast<size_t>(g.rows);
  if (count != 0) {
    g.coverage.reset(new (std::nothrow) uint8_t[count]);
    if (!g.coverage) {
      delete entry;
      return nullptr;
    }
    // Rows are `pitch` bytes apart in the bitmap but packed to `width` here. One byte a pixel is
    // assumed.
    for (int32_t y = 0; y < g.rows; ++y) {
      const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
      for (int32_t x = 0; x < g.width; ++x) g.coverage[static_cast<size_t>(y) * g.width + x] = row[x];
    }
  }
  bool added_ = true;
  HASH_ADD(hh, table_, key, sizeof(GlyphKey), entry);
  if (!added_) {
    delete entry;
    return nullptr;
  }
  ++size_;
  return &entry->glyph;
}

}  // namespace gfx

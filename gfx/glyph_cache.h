// The rendered glyphs of one typeface, keyed by code point and size, in a
// uthash table. A glyph lives until the cache is cleared: when it grows past
// its bound, or with its typeface. Lookups count hits and misses. Text is
// measured and drawn a character at a time, several times a line, so a small
// table of the glyphs found last, indexed by code point, answers most
// lookups before the hash is computed.
#pragma once

#include <ft2build.h>

#include <array>
#include <cstdint>
#include <memory>
#include FT_FREETYPE_H

namespace gfx {

struct GlyphKey {
  uint32_t code_point;
  int32_t size_26_6;
};

struct Glyph {
  int64_t advance = 0;    // 16.16 pixels
  int32_t lsb_delta = 0;  // 26.6
  int32_t rsb_delta = 0;  // 26.6
  int32_t left = 0;       // coverage's left edge from the pen position
  int32_t top = 0;        // coverage's top row above the baseline
  int32_t width = 0;
  int32_t rows = 0;
  std::unique_ptr<uint8_t[]> coverage;  // width x rows, 0 ... 255
};

class GlyphCache {
 public:
  static constexpr size_t kMaxGlyphs = 4096;

  GlyphCache() = default;
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;
  ~GlyphCache();

  const Glyph* Find(const GlyphKey& key);
  // Takes a glyph rendered from the face's current slot; null when memory runs out.
  const Glyph* Insert(const GlyphKey& key, FT_GlyphSlot slot);
  void Clear();

  size_t Size() const { return size_; }
  uint64_t Hits() const { return hits_; }
  uint64_t Misses() const { return misses_; }

 private:
  struct Entry;
  static constexpr size_t kRecentSlots = 256;
  struct Recent {
    GlyphKey key{};
    Entry* entry = nullptr;
  };

  Entry* table_ = nullptr;
  std::array<Recent, kRecentSlots> recent_{};
  size_t size_ = 0;
  uint64_t hits_ = 0;
  uint64_t misses_ = 0;
};

}  // namespace gfx

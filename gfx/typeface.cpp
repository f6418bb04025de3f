/*
 * Turns code points into rendered glyphs, outlines, metrics and text widths through one FreeType
 * face. Requests are first brought to a 26.6 size, which is both the glyph cache's key and what
 * SelectSize sets on the face. The face holds one current size and one loaded glyph at a time, so
 * even the const methods change shared state, and a size must be selected before each load.
 */
#include "gfx/typeface.h"

#include <bit>
#include <cmath>
#include <new>

#include "gfx/freetype_host.h"
#include "gfx/path.h"
#include FT_OUTLINE_H

namespace gfx {

namespace {

constexpr float kSubpixels = 64;  // 26.6
constexpr int32_t kMaxSize = 1024 * 64;
// The auto-hinter sets the side-bearing deltas that keep hinted glyphs evenly spaced.
constexpr FT_Int32 kLoadFlags = FT_LOAD_FORCE_AUTOHINT;
constexpr char32_t kHighSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kSurrogateEnd = 0xE000;

int32_t ToSize(float size) {
  // Written as a negation so that NaN also gives 0, which SelectSize refuses.
  if (!(size > 0)) return 0;
  // 12 pixels become 768; sizes above 1024 pixels are held at 1024.
  return std::min(kMaxSize, static_cast<int32_t>(std::lround(size * kSubpixels)));
}

// Outline walk into a path: FreeType's y points up and its units are 26.6.
struct OutlineWalk {
  Path* path;
  Point origin;
  Point At(const FT_Vector* v) const { return {origin.x + v->x / kSubpixels, origin.y - v->y / kSubpixels}; }
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWalk*>(user);
  w->path->MoveTo(w->At(to));
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWalk*>(user);
  w->path->LineTo(w->At(to));
  return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWalk*>(user);
  w->path->QuadTo(w->At(control), w->At(to));
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWalk*>(user);
  w->path->CubicTo(w->At(c1), w->At(c2), w->At(to));
  return 0;
}

}  // namespace

std::unique_ptr<Typeface> Typeface::FromMemory(std::span<const uint8_t> font_data, int32_t face_index) {
  FT_Library library = FreeTypeLibrary();
  if (library == nullptr || font_data.empty()) return nullptr;
  FT_Face face = nullptr;
  // FreeType reads from this memory for as long as the face lives and makes no copy, so the font
  // data must outlive the typeface.
  if (FT_New_Memory_Face(library, font_data.data(), static_cast<FT_Long>(font_data.size()), face_index, &face) != 0) {
    return nullptr;
  }
  std::unique_ptr<Typeface> typeface(new (std::nothrow) Typeface(face));
  // Without a Typeface to own the face, it has to be released here.
  if (!typeface) FT_Done_Face(face);
  return typeface;
}

Typeface::~Typeface() {
  cache_.Clear();
  FT_Done_Face(face_);
}

bool Typeface::SelectSize(int32_t size_26_6) const {
  if (size_26_6 <= 0) return false;
  if (size_26_6 == selected_size_) return true;
  // At 72 dots per inch a point is a pixel, and a width of 0 means the same as the height. The
  // size is remembered only after success, so a failed one is tried again.
  if (FT_Set_Char_Size(face_, 0, size_26_6, 72, 72) != 0) return false;
  selected_size_ = size_26_6;
  return true;
}

std::optional<FontMetrics> Typeface::Metrics(float size) const {
  if (!SelectSize(ToSize(size))) return std::nullopt;
  const FT_Size_Metrics& m = face_->size->metrics;
  const float ascent = m.ascender / kSubpixels;
  const float descent = -m.descender / kSubpixels;
  // FreeType's descender is negative below the baseline. Ascender 704, descender -192 and height
  // 960 give ascent -11, descent 3 and leading 15 - 11 - 3 = 1.
  return FontMetrics{-ascent, descent, m.height / kSubpixels - ascent - descent};
}

int32_t Typeface::SizeKey(float size) const {
  const auto bits = std::bit_cast<uint32_t>(size);
  // The initial pair, bits 0 and size 0, is already right for 0.0f, so no separate "unset" flag is
  // needed.
  if (bits != last_size_bits_) {
    last_size_bits_ = bits;
    last_size_26_6_ = ToSize(size);
  }
  return last_size_26_6_;
}

const Glyph* Typeface::GlyphFor(char32_t code_point, float size) const {
  const GlyphKey key{static_cast<uint32_t>(code_point), SizeKey(size)};
  // A hit leaves the face untouched. Sizes that round to the same 26.6 value, such as 12 and
  // 12.001, share one glyph.
  if (const Glyph* glyph = cache_.Find(key)) return glyph;
  if (!SelectSize(key.size_26_6)) return nullptr;
  if (FT_Load_Char(face_, code_point, kLoadFlags | FT_LOAD_RENDER) != 0) return nullptr;
  return cache_.Insert(key, face_->glyph);
}

bool Typeface::AppendOutline(char32_t code_point, float size, Point origin, Path& path) const {
  if (!SelectSize(ToSize(size))) return false;
  if (FT_Load_Char(face_, code_point, kLoadFlags | FT_LOAD_NO_BITMAP) != 0) return false;
  if (face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  static constexpr FT_Outline_Funcs kWalk = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  OutlineWalk walk{&path, origin};
  const bool ok = FT_Outline_Decompose(&face_->glyph->outline, &kWalk, &walk) == 0;
  // FreeType signals the start of each contour but not the end of the last, which would otherwise
  // stay open and be missing from ContourEnds.
  path.Close();
  return ok;
}

int64_t DeltaAdjustment(int32_t previous_rsb_delta, int32_t lsb_delta) {
  // Adding 32 before the shift rounds to the nearest pixel: deltas of 20 then -20 give (-40 + 32)
  // >> 6 = -1, one pixel closer, and -20 then 20 give one pixel wider.
  return static_cast<int64_t>((lsb_delta - previous_rsb_delta + 32) >> 6) << 16;
}

int64_t Typeface::MeasureText(std::u16string_view text, float size) const {
  int64_t width = 0;
  int32_t previous_rsb = 0;
  CodePoints points(text);
  while (auto c = points.Next()) {
    const Glyph* glyph = GlyphFor(*c, size);
    // A glyph that cannot be rendered adds no width, and the next one is spaced against the last
    // that could.
    if (glyph == nullptr) continue;
    width += glyph->advance + DeltaAdjustment(previous_rsb, glyph->lsb_delta);
    previous_rsb = glyph->rsb_delta;
  }
  return width;
}

std::optional<char32_t> CodePoints::Next() {
  if (at_ >= text_.size()) return std::nullopt;
  const char32_t unit = text_[at_++];
  if (unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst && at_ < text_.size()) {
    const char32_t low = text_[at_];
    if (low >= kLowSurrogateFirst && low < kSurrogateEnd) {
      ++at_;
      // 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      return 0x10000 + ((unit - kHighSurrogateFirst) << 10) + (low - kLowSurrogateFirst);
    }
  }
  return unit;
}

}  // namespace gfx

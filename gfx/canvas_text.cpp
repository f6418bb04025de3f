// Text on the canvas. Under a translation the cached glyph coverage is
// placed on whole pixels; under a rotation or scale the glyph outlines are
// filled through the matrix instead. A blurred paint gathers the coverage of
// the whole run first, so that neighbouring glyphs glow together.
#include <cmath>

#include "gfx/blend.h"
#include "gfx/blitter.h"
#include "gfx/canvas.h"
#include "gfx/typeface.h"

namespace gfx {

namespace {

struct PlacedGlyph {
  const Glyph* glyph;
  int32_t x;  // device position of the coverage's top-left pixel
  int32_t y;
};

template <typename Visit>
void PlaceGlyphs(const Typeface& face, std::u16string_view text, float x, float y, const Paint& paint, Visit visit) {
  int64_t pen = std::llround(static_cast<double>(x) * 65536);
  const auto baseline = static_cast<int32_t>(std::lround(y));
  int32_t previous_rsb = 0;
  CodePoints points(text);
  while (auto c = points.Next()) {
    const Glyph* glyph = face.GlyphFor(*c, paint.text_size);
    if (glyph == nullptr) continue;
    pen += DeltaAdjustment(previous_rsb, glyph->lsb_delta);
    const auto origin = static_cast<int32_t>((pen + 0x8000) >> 16);
    visit(PlacedGlyph{glyph, origin + glyph->left, baseline - glyph->top});
    pen += glyph->advance;
    previous_rsb = glyph->rsb_delta;
  }
}

}  // namespace

void Canvas::DrawText(std::u16string_view text, float x, float y, const Paint& paint) {
  if (paint.typeface == nullptr || text.empty()) return;
  if (!state_.matrix.IsTranslate()) {
    // Outlines are laid out with the same advances as cached glyphs.
    Path path;
    float pen = x;
    int32_t previous_rsb = 0;
    CodePoints points(text);
    while (auto c = points.Next()) {
      const Glyph* glyph = paint.typeface->GlyphFor(*c, paint.text_size);
      if (glyph == nullptr) continue;
      pen += static_cast<float>(DeltaAdjustment(previous_rsb, glyph->lsb_delta)) / 65536;
      static_cast<void>(paint.typeface->AppendOutline(*c, paint.text_size, {pen, y}, path));
      pen += static_cast<float>(glyph->advance) / 65536;
      previous_rsb = glyph->rsb_delta;
    }
    Paint fill = paint;
    fill.antialias = true;
    return FillShape(path, state_.matrix, fill);
  }
  DrawGlyphRun(text, x + state_.matrix.tx, y + state_.matrix.ty, paint);
}

void Canvas::DrawGlyphRun(std::u16string_view text, float x, float y, const Paint& paint) {
  if (!paint.blur && !paint.gradient && ClipMask() == nullptr) return DrawSolidGlyphRun(text, x, y, paint);
  Blitter blitter(target_, state_.clip, ClipMask());
  PrepareSource(paint, blitter);
  if (!paint.blur) {
    PlaceGlyphs(*paint.typeface, text, x, y, paint, [&](const PlacedGlyph& g) {
      for (int32_t row = 0; row < g.glyph->rows; ++row) {
        blitter.MaskedSpan(g.y + row, g.x, g.glyph->width,
                           &g.glyph->coverage[static_cast<size_t>(row) * g.glyph->width]);
      }
    });
    return;
  }
  IRect bounds{};
  PlaceGlyphs(*paint.typeface, text, x, y, paint, [&](const PlacedGlyph& g) {
    const IRect box{g.x, g.y, g.x + g.glyph->width, g.y + g.glyph->rows};
    if (box.IsEmpty()) return;
    bounds = bounds.IsEmpty() ? box
                              : IRect{std::min(bounds.left, box.left), std::min(bounds.top, box.top),
                                      std::max(bounds.right, box.right), std::max(bounds.bottom, box.bottom)};
  });
  auto shape = Mask::Allocate(bounds.Intersect(state_.clip.Outset(paint.blur->Extent())));
  if (!shape) return;
  PlaceGlyphs(*paint.typeface, text, x, y, paint, [&](const PlacedGlyph& g) {
    for (int32_t row = 0; row < g.glyph->rows; ++row) {
      for (int32_t column = 0; column < g.glyph->width; ++column) {
        const int32_t px = g.x + column;
        const int32_t py = g.y + row;
        const IRect& b = shape->Bounds();
        if (px < b.left || px >= b.right || py < b.top || py >= b.bottom) continue;
        uint8_t& value = shape->Row(py)[px - b.left];
        value = std::max(value, g.glyph->coverage[static_cast<size_t>(row) * g.glyph->width + column]);
      }
    }
  });
  if (auto blurred = ApplyBlur(*shape, *paint.blur)) BlitMask(*blurred, blitter);
}

// The common case, one colour under a rectangular clip: each glyph is cut to
// the clip once and its rows go straight to the blend that the blitter
// would choose for them.
void Canvas::DrawSolidGlyphRun(std::u16string_view text, float x, float y, const Paint& paint) {
  const IRect clip = state_.clip.Intersect({0, 0, target_.Width(), target_.Height()});
  const Pixel colour = Premultiply(paint.color);
  const Pixel solid = paint.color_filter ? paint.color_filter->Apply(colour) : colour;
  PlaceGlyphs(*paint.typeface, text, x, y, paint, [&](const PlacedGlyph& g) {
    const IRect box = IRect{g.x, g.y, g.x + g.glyph->width, g.y + g.glyph->rows}.Intersect(clip);
    if (box.IsEmpty()) return;
    const auto width = static_cast<size_t>(box.Width());
    for (int32_t row = box.top; row < box.bottom; ++row) {
      const size_t from =
          static_cast<size_t>(row - g.y) * static_cast<size_t>(g.glyph->width) + static_cast<size_t>(box.left - g.x);
      BlendSolidRowMasked(&target_.At(box.left, row), solid, &g.glyph->coverage[from], width);
    }
  });
}

}  // namespace gfx

/*
 * Hands a path to FreeType as an outline and passes the resulting coverage runs on to a sink.
 * FillPath maps the points, flips them to FreeType's upward y axis and converts them to fixed
 * point; OnSpans flips the rows back and, without anti-aliasing, turns coverage into all or
 * nothing. The arrays and the context live in FillPath's frame, which is enough because the spans
 * arrive before the render call returns.
 */
#include "gfx/raster.h"

#include <algorithm>
#include <memory>
#include <new>

#include "gfx/freetype_host.h"
#include FT_OUTLINE_H

namespace gfx {

namespace {

constexpr float kSubpixels = 64;             // FreeType's 26.6 coordinates
constexpr float kMaxCoordinate = 1 << 20;    // keeps 26.6 values inside 32 bits
constexpr size_t kMaxOutlinePoints = 32767;  // FreeType counts points in a short
constexpr uint8_t kHalfCovered = 128;

struct SinkContext {
  SpanSink* sink;
  bool antialias;
};

// FreeType's y axis points up; ours points down, so rows come mirrored.
void OnSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* context = static_cast<SinkContext*>(user);
  // FreeType's row y spans y to y + 1 upwards, so its row -1 is our row 0; a bare -y would be one
  // row too low.
  const int32_t row = -y - 1;
  for (int i = 0; i < count; ++i) {
    uint8_t coverage = spans[i].coverage;
    if (!context->antialias) {
      // 127 is dropped and 128 becomes 255.
      if (coverage < kHalfCovered) continue;
      coverage = 0xFF;
    }
    context->sink->Span(row, spans[i].x, spans[i].len, coverage);
  }
}

FT_Pos ToSubpixels(float value) {
  // The clamp comes before the scaling: 2^20 pixels times 64 is 2^26, well inside 32 bits.
  return static_cast<FT_Pos>(std::clamp(value, -kMaxCoordinate, kMaxCoordinate) * kSubpixels);
}

char OutlineTag(Path::Tag tag) {
  switch (tag) {
    case Path::Tag::kQuadratic:
      return FT_CURVE_TAG_CONIC;
    case Path::Tag::kCubic:
      return FT_CURVE_TAG_CUBIC;
    case Path::Tag::kOn:
      break;
  }
  return FT_CURVE_TAG_ON;
}

}  // namespace

bool FillPath(const Path& path, const Matrix& matrix, const IRect& clip, bool antialias, SpanSink& sink) {
  const auto points = path.Points();
  const auto ends = path.ContourEnds();
  if (points.empty() || ends.empty() || clip.IsEmpty()) return true;
  // Every contour has at least one point, so this limit also keeps the contour count and the end
  // indices within a short.
  if (points.size() > kMaxOutlinePoints) return false;
  FT_Library library = FreeTypeLibrary();
  std::unique_ptr<FT_Vector[]> vectors(new (std::nothrow) FT_Vector[points.size()]);
  std::unique_ptr<char[]> tags(new (std::nothrow) char[points.size()]);
  std::unique_ptr<short[]> contours(new (std::nothrow) short[ends.size()]);
  if (library == nullptr || !vectors || !tags || !contours) return false;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point p = matrix.Map(points[i]);
    vectors[i] = {ToSubpixels(p.x), -ToSubpixels(p.y)};
    tags[i] = OutlineTag(path.Tags()[i]);
  }
  for (size_t i = 0; i < ends.size(); ++i) contours[i] = static_cast<short>(ends[i]);

  FT_Outline outline{};
  outline.n_points = static_cast<short>(points.size());
  outline.n_contours = static_cast<short>(ends.size());
  outline.points = vectors.get();
  outline.tags = tags.get();
  outline.contours = contours.get();

  SinkContext context{&sink, antialias};
  FT_Raster_Params params{};
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = OnSpans;
  params.user = &context;
  // Negating y swaps the edges: a clip from top 10 to bottom 20 becomes a box from -20 to -10,
  // with the smaller value first as FreeType expects.
  params.clip_box = {clip.left, -clip.bottom, clip.right, -clip.top};
  return FT_Outline_Render(library, &outline, &params) == 0;
}

}  // namespace gfx

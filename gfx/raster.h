// Fills a path into coverage spans with FreeType's anti-aliasing rasteriser.
// Without anti-aliasing a pixel is in when at least half of it is covered,
// which puts the edges of shapes on whole pixels where their centres fall.
#pragma once

#include <cstdint>

#include "gfx/geometry.h"
#include "gfx/matrix.h"
#include "gfx/path.h"

namespace gfx {

// Receives runs of pixels in one row with one coverage (1 ... 255).
class SpanSink {
 public:
  virtual void Span(int32_t y, int32_t x, int32_t length, uint8_t coverage) = 0;

 protected:
  ~SpanSink() = default;
};

// Fills `path` mapped by `matrix`, inside `clip`. False when the path cannot be
// rasterised (too many points, no memory); nothing has then been drawn.
bool FillPath(const Path& path, const Matrix& matrix, const IRect& clip, bool antialias, SpanSink& sink);

}  // namespace gfx

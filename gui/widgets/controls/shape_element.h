// The element that paints separator lines and indicator bars into its own
// layer: a one-pixel edge line, a solid bar that fills the layer, or a bar
// that fades along its length. Colour and extent are the layer's; the line
// shape control creates it and sets its style.
#pragma once

#include <cstdint>

#include "gui/object.h"

namespace gfx {
struct Paint;
}

enum class ShapeStyle : int32_t {
  kEdgeLine = 0,
  kSolidBar = 1,
  kFadeToNear = 4,  // bright at the far end
  kFadeToFar = 5,   // bright at the near end
  kFadeToEnds = 6,  // bright in the middle
};

enum class ShapeOrientation : int32_t { kHorizontal = 0, kVertical = 1 };

class CShapeElement final : public CObject {
 public:
  // The layer is created under `parent` with the element as its owner; the
  // creator drops its reference afterwards.
  explicit CShapeElement(CLayer* parent);

  void Paint(gfx::Canvas& canvas) override;

  ShapeStyle style = ShapeStyle::kSolidBar;
  ShapeOrientation orientation = ShapeOrientation::kHorizontal;

 private:
  void DrawEdgeLine(gfx::Canvas& canvas);
  void DrawFadingBar(gfx::Canvas& canvas, float cx, float radius, uint32_t edge_color);
  void DrawBar(gfx::Canvas& canvas, const gfx::Paint& paint);
  bool Vertical() const { return orientation != ShapeOrientation::kHorizontal; }
};

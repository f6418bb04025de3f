#include "gui/widgets/controls/shape_element.h"

#include "gfx/canvas.h"
#include "gui/layer.h"

namespace {

constexpr uint32_t kAlphaMask = 0xFF000000;

// Positions are whole-pixel halves, as the bar's centre line is.
float Half(int32_t length) {
  const int32_t half = length / 2;
  return static_cast<float>(half);
}

gfx::Paint StrokeIn(uint32_t color) {
  gfx::Paint paint;
  paint.style = gfx::Paint::Style::kStroke;
  paint.color = color;
  return paint;
}

}  // namespace

CShapeElement::CShapeElement(CLayer* parent) {
  auto* layer = new CLayer(parent);
  layer->SetOwner(this);
  layer->needs_repaint = true;
}

void CShapeElement::Paint(gfx::Canvas& canvas) {
  const CLayer* layer = GetLayer();
  const auto w = static_cast<float>(layer->GetWidth());
  const uint32_t color = layer->GetForegroundColor();
  switch (style) {
    case ShapeStyle::kEdgeLine:
      DrawEdgeLine(canvas);
      break;
    case ShapeStyle::kSolidBar:
      DrawBar(canvas, StrokeIn(color));
      break;
    case ShapeStyle::kFadeToNear:
      DrawFadingBar(canvas, w, w, 0);
      break;
    case ShapeStyle::kFadeToFar:
      DrawFadingBar(canvas, 0, w, color & ~kAlphaMask);
      break;
    case ShapeStyle::kFadeToEnds:
      DrawFadingBar(canvas, Half(layer->GetWidth()), Half(layer->GetWidth()), 0);
      break;
  }
}

void CShapeElement::DrawEdgeLine(gfx::Canvas& canvas) {
  const CLayer* layer = GetLayer();
  const auto w = static_cast<float>(layer->GetWidth());
  const auto h = static_cast<float>(layer->GetHeight());
  const gfx::Paint paint = StrokeIn(layer->GetForegroundColor());
  if (Vertical()) {
    canvas.DrawLine({w - 1, 0}, {w - 1, h}, paint);
  } else {
    canvas.DrawLine({0, h - 1}, {w, h - 1}, paint);
  }
}

// The gradient is centred on the layer's middle row whatever the
// orientation; without a radius the bar is plain.
void CShapeElement::DrawFadingBar(gfx::Canvas& canvas, float cx, float radius, uint32_t edge_color) {
  const CLayer* layer = GetLayer();
  const uint32_t color = layer->GetForegroundColor();
  gfx::Paint paint = StrokeIn(color);
  const gfx::Point centre{cx, Half(layer->GetHeight())};
  paint.gradient = gfx::RadialGradient::Make(centre, radius, color, edge_color);
  DrawBar(canvas, paint);
}

void CShapeElement::DrawBar(gfx::Canvas& canvas, const gfx::Paint& paint) {
  const CLayer* layer = GetLayer();
  const int32_t w = layer->GetWidth();
  const int32_t h = layer->GetHeight();
  gfx::Paint bar = paint;
  if (Vertical()) {
    bar.stroke_width = static_cast<float>(w);
    canvas.DrawLine({Half(w), 0}, {Half(w), static_cast<float>(h)}, bar);
  } else {
    bar.stroke_width = static_cast<float>(h);
    canvas.DrawLine({0, Half(h)}, {static_cast<float>(w), Half(h)}, bar);
  }
}

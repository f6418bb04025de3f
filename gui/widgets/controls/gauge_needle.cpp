#include "gui/widgets/controls/gauge_needle.h"

#include "gfx/canvas.h"
#include "gui/layer.h"

namespace {

constexpr float kNeedleWidth = 3.0F;
constexpr float kHubRadius = 5.0F;

}  // namespace

CGaugeNeedle::CGaugeNeedle(CLayer* parent) {
  auto* layer = new CLayer(parent);
  layer->SetOwner(this);
  layer->needs_repaint = true;
}

void CGaugeNeedle::Paint(gfx::Canvas& canvas) {
  if (GetLayer()->GetImageVisible() || tip_y >= pivot_y) return;
  gfx::Paint paint;
  paint.antialias = true;
  paint.color = color;
  paint.style = gfx::Paint::Style::kStroke;
  paint.stroke_width = kNeedleWidth;
  const auto x = static_cast<float>(pivot_x);
  const auto y = static_cast<float>(pivot_y);
  canvas.DrawLine({x, y}, {x, static_cast<float>(tip_y)}, paint);
  paint.style = gfx::Paint::Style::kFill;
  canvas.DrawRoundRect({x - kHubRadius, y - kHubRadius, x + kHubRadius, y + kHubRadius}, kHubRadius, kHubRadius, paint);
}

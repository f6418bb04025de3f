#include "gui/widgets/widget_base.h"

#include "gfx/canvas.h"
#include "gui/layer.h"

namespace {

// The glow reaches from the frame to this far inside the layer's edge.
constexpr int32_t kGlowInsetGap = 2;

}  // namespace

CWidgetBase::CWidgetBase(CLayer* parent) {
  auto* own = new CLayer(parent);
  own->SetOwner(this);
  drag.state.target = own;
  simple_drag.target = own;
  fling.SetTarget(own);
  content_ = new CLayer(own);
  content_->clip_children = true;
  content_->SetX(content_offset_x);
  content_->SetY(content_offset_y);
  own->needs_repaint = true;
  // Last, so that the parent's layout sees a finished widget.
  if (parent != nullptr) parent->NotifyChildAdded(own);
}

// The trackers give back their pointer slots and the glide its animation
// slot in their own destructors.
CWidgetBase::~CWidgetBase() = default;

// Glow, border, then the fill over the border's inner half; a radius of 0
// draws plain rectangles.
void CWidgetBase::Paint(gfx::Canvas& canvas) {
  const CLayer* layer = GetLayer();
  const gfx::Rect frame{static_cast<float>(inset), static_cast<float>(inset),
                        static_cast<float>(layer->GetWidth() - inset), static_cast<float>(layer->GetHeight() - inset)};
  const auto radius = static_cast<float>(corner_radius);
  const auto draw = [&](const gfx::Paint& paint) {
    if (corner_radius > 0) {
      canvas.DrawRoundRect(frame, radius, radius, paint);
    } else {
      canvas.DrawRect(frame, paint);
    }
  };
  gfx::Paint paint;
  paint.antialias = true;
  if (layer->draw_outline) {
    gfx::Paint glow = paint;
    glow.SetBlur(static_cast<float>(inset - kGlowInsetGap), gfx::BlurStyle::kOuter);
    glow.color = outline_color;
    draw(glow);
  }
  if (layer->draw_border) {
    paint.style = gfx::Paint::Style::kStroke;
    paint.stroke_width = 1;
    paint.color = border_color;
    draw(paint);
  }
  if (layer->draw_fill) {
    paint.style = gfx::Paint::Style::kFill;
    paint.color = fill_color;
    draw(paint);
  }
}

void CWidgetBase::OnPointerDown(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (drag_enabled != 0) {
    GetLayer()->BringToFront();
    drag.BeginTracking();
  } else if (simple_drag_enabled != 0) {
    simple_drag.BeginTracking();
  } else if (fling_enabled != 0) {
    fling.BeginTracking();
  } else {
    CObject::OnPointerDown(x, y, buttons, hit);
  }
}

void CWidgetBase::OnPointerUp(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (drag_enabled != 0) {
    drag.EndTracking();
    CObject::OnPointerUp(x, y, buttons, hit);
  } else if (simple_drag_enabled != 0) {
    simple_drag.EndTracking();
  } else if (fling_enabled != 0) {
    fling.EndTracking();
  } else {
    CObject::OnPointerUp(x, y, buttons, hit);
  }
}

void CWidgetBase::OnWidthChanged() { content_->SetWidth(GetLayer()->GetWidth() - 2 * content_offset_x); }

void CWidgetBase::OnHeightChanged() { content_->SetHeight(GetLayer()->GetHeight() - 2 * content_offset_y); }

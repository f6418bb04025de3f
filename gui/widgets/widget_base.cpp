#include "gui/widgets/widget_base.h"

#include "gfx/canvas.h"
#include "gui/layer.h"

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
  // The parent's layout learns of the child once the base is whole.
  if (parent != nullptr) parent->NotifyChildAdded(own);
}

// The trackers give back their pointer slots and the glide its animation
// slot in their own destructors.
CWidgetBase::~CWidgetBase() = default;

void CWidgetBase::Paint(gfx::Canvas& canvas) {
  const CLayer* layer = GetLayer();
  const gfx::Rect frame{static_cast<float>(inset), static_cast<float>(inset),
                        static_cast<float>(layer->GetWidth() - inset), static_cast<float>(layer->GetHeight() - inset)};
  const auto radius = static_cast<float>(corner_radius);
  gfx::Paint paint;
  paint.antialias = true;
  if (layer->draw_outline) {
    paint.style = gfx::Paint::Style::kStroke;
    paint.color = outline_color;
    canvas.DrawRoundRect(frame, radius, radius, paint);
  }
  if (layer->draw_border) {
    paint.style = gfx::Paint::Style::kStroke;
    paint.color = border_color;
    canvas.DrawRoundRect(frame, radius, radius, paint);
  }
  if (layer->draw_fill) {
    paint.style = gfx::Paint::Style::kFill;
    paint.color = fill_color;
    canvas.DrawRoundRect(frame, radius, radius, paint);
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

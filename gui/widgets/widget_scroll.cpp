// The state colours of the frame and the scroll that brings a child into
// view, animated through the widget's own scroll animation or at once.
#include "gui/layer.h"
#include "gui/widgets/widget.h"

namespace {

constexpr auto Index(StateSlot slot) { return static_cast<size_t>(slot); }

}  // namespace

void CWidget::UpdateStateColors() {
  StateSlot slot = StateSlot::kNormal;
  if (GetState() == WidgetState::kDisabled) {
    slot = StateSlot::kDisabled;
  } else if (hovered != 0 && focused != 0) {
    slot = StateSlot::kHoverFocus;
  } else if (hovered != 0) {
    slot = StateSlot::kHovered;
  } else if (focused != 0) {
    slot = StateSlot::kFocused;
  }
  // A colour of 0 in the table keeps the current one.
  const uint32_t border = border_colors[Index(slot)];
  const uint32_t fill = fill_colors[Index(slot)];
  if (border != 0 && border != border_color) {
    border_color = border;
    GetLayer()->Invalidate();
  }
  if (fill != 0 && fill != fill_color) {
    fill_color = fill;
    GetLayer()->Invalidate();
  }
}

namespace {

// The target position that puts `child` `margin` pixels inside `view` at
// `edge` along one axis; `start` is the target's current position.
std::optional<int32_t> ScrollEnd(int32_t start, int32_t view_pos, int32_t view_size, int32_t child_pos,
                                 int32_t child_size, int32_t margin, ScrollEdge edge) {
  switch (edge) {
    case ScrollEdge::kLeading:
      return start + margin + view_pos - child_pos;
    case ScrollEdge::kTrailing:
      return start + view_size + view_pos - margin - child_pos - child_size;
    default:
      return std::nullopt;
  }
}

}  // namespace

void CWidget::AnimateScrollToChild(CLayer* target, CLayer* child, CLayer* view, int32_t margin, ScrollAxis axis,
                                   ScrollEdge edge) {
  scroll_target = target;
  scroll_start_x = scroll_end_x = target->GetX();
  scroll_start_y = scroll_end_y = target->GetY();
  if (axis == ScrollAxis::kVertical) {
    const auto end = ScrollEnd(scroll_start_y, view->GetScreenY(), view->GetHeight(), child->GetScreenY(),
                               child->GetHeight(), margin, edge);
    if (end) scroll_end_y = *end;
  } else if (axis == ScrollAxis::kHorizontal) {
    const auto end = ScrollEnd(scroll_start_x, view->GetScreenX(), view->GetWidth(), child->GetScreenX(),
                               child->GetWidth(), margin, edge);
    if (end) scroll_end_x = *end;
  }
  StartAnimation(scroll);
}

void CWidget::ScrollToChild(CLayer* target, CLayer* child, CLayer* view, int32_t margin, ScrollEdge edge) {
  const auto end = ScrollEnd(target->GetY(), view->GetScreenY(), view->GetHeight(), child->GetScreenY(),
                             child->GetHeight(), margin, edge);
  if (!end) return;
  scroll_end_y = *end;
  target->SetY(*end);
}

void CWidget::OnAnimationProgress(uint32_t, double eased) {
  if (scroll_target == nullptr) return;
  scroll_target->SetX(scroll_start_x + static_cast<int32_t>((scroll_end_x - scroll_start_x) * eased));
  scroll_target->SetY(scroll_start_y + static_cast<int32_t>((scroll_end_y - scroll_start_y) * eased));
}

#include "gui/widgets/controls/curve_point_tooltip.h"

#include "engine/format.h"
#include "gui/compositor.h"
#include "gui/layer.h"
#include "gui/text/hint_bubble.h"
#include "gui/widgets/controls/curve_point_layout.h"
#include "gui/widgets/widget_base.h"

namespace {

constexpr int32_t kTooltipRoomX = 115;
constexpr int32_t kTooltipRoomY = 57;
constexpr int32_t kBelowCursor = 32;
constexpr int32_t kTooltipWidth = 140;
constexpr int32_t kTooltipHeight = 25;
constexpr UINTN kTooltipChars = 100;

}  // namespace

void ShowCurvePointTooltip(CLayer* point) {
  auto* widget = static_cast<CWidgetBase*>(point->GetOwner());
  if (widget == nullptr) return;
  DragTrackerState state;
  widget->CopyDragTracker(&state);
  const CCompositor& compositor = GetCompositor();
  CLayer* hint = compositor.hint_layer;
  const CLayer* cursor = compositor.cursor_layer;
  const CLayer* desktop = compositor.root_layer;
  if (state.tracking == 0 || hint == nullptr || cursor == nullptr || desktop == nullptr) return;
  const int32_t cx = cursor->GetScreenX();
  const int32_t cy = cursor->GetScreenY();
  if (cx + kTooltipRoomX >= desktop->GetWidth() || cy + kTooltipRoomY >= desktop->GetHeight()) return;
  hint->SetX(cx);
  hint->SetY(cy + kBelowCursor);
  hint->SetWidth(kTooltipWidth);
  hint->SetHeight(kTooltipHeight);
  hint->SetVisible(true);
  hint->BringToFront();
  CHAR16 text[kTooltipChars];
  FormatString(text, kTooltipChars, u"Temperature: %d\u00B0C\nFan Power Duty: %d%%", TemperatureOfX(point->GetX()),
               DutyOfY(point->GetY()));
  if (auto* bubble = static_cast<CHintBubble*>(hint->GetOwner())) bubble->SetText(text);
}

void HideCurvePointTooltip() {
  CLayer* hint = GetCompositor().hint_layer;
  if (hint == nullptr) return;
  hint->SetX(0);
  hint->SetY(0);
  hint->SetWidth(0);
  hint->SetHeight(0);
  hint->SetVisible(false);
  hint->SendToBack();
  hint->Invalidate();
}

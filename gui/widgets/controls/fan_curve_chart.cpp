/*
 * Draws the fan curve of the chosen profile and, for the manual one, lets its points be moved. The
 * record holds the saved curves, while the point layers of layout_ hold the positions being
 * edited; SavePoints copies the points into the record and RestorePoints brings them back. A
 * release sets changed and calls the page, and in manual mode either of those two methods clears
 * it. Paint reads both sources, so the saved curve is drawn behind the live one.
 */
#include "gui/widgets/controls/fan_curve_chart.h"

#include <algorithm>

#include "gfx/canvas.h"
#include "gui/compositor.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/widgets/controls/control_properties.h"
#include "gui/widgets/controls/curve_point_layout.h"
#include "gui/widgets/controls/curve_point_tooltip.h"

namespace {

constexpr uint32_t kPresetColor = 0xFFF2B700;
constexpr uint32_t kSavedColor = 0xFFCCCCCC;
constexpr uint32_t kLiveColor = 0xFFFF0000;
constexpr float kCurveWidth = 2.0F;
// Floor, up to the first point (or along the floor), the five points with
// the first one twice, and on to the right edge.
constexpr size_t kCurvePolyline = kFanCurvePoints + 3;

gfx::Point At(int32_t x, int32_t y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

CFanCurveChart::CFanCurveChart(CLayer* parent)
    : CWidget(parent), chart_(new CLayer(GetContentLayer())), layout_(new CCurvePointLayout()) {
  chart_->SetLayout(layout_);
  layout_->Release();  // the chart layer keeps it
}

void CFanCurveChart::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) ApplyProperty(*node);
  // The layout values of properties 342 to 345, scaled to the screen.
  layout_->SetParam3(ScaleX(layout_values[2]));
  layout_->SetParam4(ScaleY(layout_values[3]));
  layout_->SetParam5(ScaleX(layout_values[4]));
  layout_->SetParam6(ScaleY(layout_values[5]));
  // Laid out last, when all four parameters are in.
  layout_->Layout(chart_);
}

void CFanCurveChart::ApplyProperty(const StylePropertyList& node) {
  const std::optional<uint32_t> number = ReadPropertyNumber(node);
  // Tested before the number check, since this property points at a record and need not read as a
  // number. A failed copy leaves the start flag and both snapshots as they were.
  if (Is(node, ControlProperty::kFanCurveRecord)) {
    if (!CopyPointedRecord(node, &record_)) return;
    flat_start = record_.fan_off != 0 ? 1 : 0;
    mode_snapshot = static_cast<int32_t>(record_.control_variant);
    key_snapshot = record_.fan_key;
  } else if (!number.has_value()) {
    return;
  } else if (Is(node, ControlProperty::kChartSpareA)) {
    spare_values[0] = static_cast<int32_t>(*number);
  } else if (Is(node, ControlProperty::kChartSpareB)) {
    spare_values[1] = static_cast<int32_t>(*number);
  } else if (Is(node, ControlProperty::kCurveOriginX)) {
    origin_x_ = static_cast<int32_t>(*number);
  } else if (Is(node, ControlProperty::kCurveOriginY)) {
    origin_y_ = static_cast<int32_t>(*number);
  }
}

void CFanCurveChart::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  chart_->SetWidth(GetContentLayer()->GetWidth());
}

void CFanCurveChart::OnHeightChanged() {
  CWidgetBase::OnHeightChanged();
  chart_->SetHeight(GetContentLayer()->GetHeight());
}

// The record's blocks and the GetPoints array have room for five points, so the count is capped
// here for the loops that fill them.
int CFanCurveChart::PointCount() const { return std::min<int>(layout_->Count(), kFanCurvePoints); }

void CFanCurveChart::SetMode(int32_t new_mode) {
  mode = new_mode;
  const bool manual = mode == static_cast<int32_t>(FanProfile::kManual);
  const int count = layout_->Count();
  // The first and last points stay hidden even in manual mode: of five, points 1 to 3 are shown.
  for (int i = 0; i < count; ++i) layout_->Point(i)->SetVisible(manual && i > 0 && i < count - 1);
  layout_->draggable = manual ? 1 : 0;
}

void CFanCurveChart::GetPoints(std::array<int32_t, 2 * kFanCurvePoints>& values) const {
  for (int i = 0; i < PointCount(); ++i) {
    // All X values come first, then all Y values: point 2 fills entries 2 and 7. Entries of points
    // that do not exist are left alone.
    values[i] = layout_->Point(i)->GetX();
    values[i + kFanCurvePoints] = layout_->Point(i)->GetY();
  }
}

void CFanCurveChart::SavePoints() {
  // The manual block is written whatever the mode is, but changed is cleared only in manual mode.
  FanCurveBlock& saved = *ProfileBlock(record_, static_cast<int32_t>(FanProfile::kManual));
  for (int i = 0; i < PointCount(); ++i) {
    saved.x[i] = layout_->Point(i)->GetX();
    saved.y[i] = layout_->Point(i)->GetY();
  }
  record_.fan_off = flat_start;
  record_.control_variant = static_cast<uint32_t>(mode_snapshot);
  if (mode == static_cast<int32_t>(FanProfile::kManual)) changed = 0;
}

void CFanCurveChart::RestorePoints() {
  if (mode != static_cast<int32_t>(FanProfile::kManual)) return;
  const FanCurveBlock& saved = *ProfileBlock(record_, static_cast<int32_t>(FanProfile::kManual));
  for (int i = 0; i < PointCount(); ++i) {
    CLayer* point = layout_->Point(i);
    if (point->GetX() != saved.x[i]) point->SetX(saved.x[i]);
    if (point->GetY() != saved.y[i]) point->SetY(saved.y[i]);
  }
  // Saving after the move reads the positions back from the points and also stores the start flag
  // and mode snapshot.
  SavePoints();
  changed = 0;
}

// A point's release bubbles up to here from the point widget.
void CFanCurveChart::OnPointerUp(int32_t, int32_t, int32_t, CLayer*) {
  InvalidateLayer(GetCompositor(), GetLayer());
  HideCurvePointTooltip();
  // Set ahead of the callback, so a save or restore made from there in manual mode leaves it at 0.
  changed = 1;
  ItemDescriptor* context = GetCallbackContext();
  if (GetCallback() == nullptr || context == nullptr) return;
  // Keeps the layer referenced until the callback returns, in case the page drops the chart inside
  // it.
  const LayerRef hold(GetLayer());
  GetCallback()(context, WidgetNotifyCode::kActivated, std::nullopt);
}

void CFanCurveChart::OnMessage(uint32_t code) { GetLayer()->PostMessageUp(code); }

void CFanCurveChart::Paint(gfx::Canvas& canvas) {
  CWidgetBase::Paint(canvas);
  if (layout_->Count() == 0) return;
  if (mode != static_cast<int32_t>(FanProfile::kManual)) {
    // A mode without a block gives null and draws no curve.
    if (const FanCurveBlock* block = ProfileBlock(record_, mode)) DrawCurve(canvas, *block, kPresetColor, false);
    return;
  }
  DrawCurve(canvas, *ProfileBlock(record_, mode), kSavedColor, true);
  // The live curve needs all five points.
  if (layout_->Count() < kFanCurvePoints) return;
  FanCurveBlock live{};
  for (int i = 0; i < kFanCurvePoints; ++i) {
    live.x[i] = layout_->Point(i)->GetX();
    live.y[i] = layout_->Point(i)->GetY();
  }
  DrawCurve(canvas, live, kLiveColor, true);
}

// The manual curve leaves the floor at its second point and does not draw
// the first point's own position.
void CFanCurveChart::DrawCurve(gfx::Canvas& canvas, const FanCurveBlock& block, uint32_t color, bool manual) {
  const int32_t h = GetContentLayer()->GetHeight();
  const int32_t w = GetLayer()->GetWidth();
  const int32_t ox = origin_x_;
  const int32_t oy = origin_y_;
  std::array<gfx::Point, kCurvePolyline> points{};
  points[0] = At(ox, h - oy);
  if (manual) {
    // With origin (20, 10), a height of 200 and the second point at (40, 100), the line starts at
    // (20, 190). A flat start runs along the floor to (60, 190) and then straight up to (60, 110);
    // otherwise it climbs the left edge to (20, 110) and runs level to (60, 110).
    points[1] = flat_start != 0 ? At(ox + block.x[1], h - oy) : At(ox, block.y[1] + oy);
    points[2] = At(block.x[1] + ox, block.y[1] + oy);
  } else {
    points[1] = At(ox, block.y[0] + oy);
    points[2] = At(block.x[0] + ox, block.y[0] + oy);
  }
  for (int k = 1; k < kFanCurvePoints; ++k) points[k + 2] = At(block.x[k] + ox, block.y[k] + oy);
  // The curve runs on level from the last point to the right margin.
  points[kCurvePolyline - 1] = At(w - ox, block.y[kFanCurvePoints - 1] + oy);
  gfx::Paint paint;
  paint.style = gfx::Paint::Style::kStroke;
  paint.stroke_width = kCurveWidth;
  paint.color = color;
  canvas.DrawPolyline(points, paint);
}

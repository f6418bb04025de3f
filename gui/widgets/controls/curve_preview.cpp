#include "gui/widgets/controls/curve_preview.h"

#include <array>
#include <vector>

#include "gfx/canvas.h"
#include "gui/files/image_cache.h"
#include "gui/layer.h"
#include "gui/timer_service.h"
#include "gui/widgets/controls/control_properties.h"

namespace {

constexpr uint16_t kGraphFillImage = 1838;
constexpr uint32_t kGraphLineColor = 0x77FFFFFF;
// Left edge at the floor, up to the first point, the five points, then on
// to the right edge at the last point's height.
constexpr size_t kFanCurvePolyline = kFanCurvePoints + 3;

gfx::Point At(int32_t x, int32_t y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

CCurvePreview::CCurvePreview(CLayer* parent) : CWidget(parent) {}

CCurvePreview::~CCurvePreview() {
  const auto id = static_cast<uint32_t>(timer_id);
  if ((id & kCallbackTimerIdBit) == 0) return;
  const uint32_t index = id & ~kCallbackTimerIdBit;
  CTimerService& service = GetTimerService();
  if (index < service.callback_timers.size()) service.callback_timers[index].active = 0;
}

void CCurvePreview::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) ApplyProperty(*node);
  GetLayer()->SetImageVisible(true);
}

void CCurvePreview::ApplyProperty(const StylePropertyList& node) {
  const std::optional<uint32_t> number = ReadPropertyNumber(node);
  if (node.id == static_cast<uint32_t>(StylePropertyId::kWidth) && number.has_value()) {
    sample_count_ = *number;
    samples_ = sample_count_ != 0 ? AllocateZeroed<uint16_t>(sample_count_ + 1) : PoolPtr<uint16_t>();
    if (samples_.Get() == nullptr) sample_count_ = 0;
  } else if (Is(node, ControlProperty::kFanCurveRecord)) {
    CopyPointedRecord(node, &record_);
  } else if (Is(node, ControlProperty::kCurveDisplay)) {
    CopyPointedRecord(node, &display_);
  } else if (Is(node, ControlProperty::kCurveOriginX) && number.has_value()) {
    offset_x_ = static_cast<int32_t>(*number);
  } else if (Is(node, ControlProperty::kCurveOriginY) && number.has_value()) {
    offset_y_ = static_cast<int32_t>(*number);
  } else if (Is(node, ControlProperty::kCurveColor) && number.has_value()) {
    curve_color_ = *number;
  }
}

void CCurvePreview::Paint(gfx::Canvas& canvas) {
  CWidgetBase::Paint(canvas);
  if (display_.mode != static_cast<int32_t>(CurvePreviewMode::kSampleGraph)) {
    PaintFanCurve(canvas);
  } else {
    PaintSampleGraph(canvas);
  }
}

void CCurvePreview::PaintFanCurve(gfx::Canvas& canvas) {
  FanCurveBlock* block = ProfileBlock(record_, static_cast<int32_t>(record_.profile));
  if (block == nullptr) return;
  // The manual curve starts flat at its first duty.
  if (record_.profile == static_cast<uint32_t>(FanProfile::kManual)) block->y[0] = block->y[1];
  const int32_t h = GetContentLayer()->GetHeight();
  const int32_t w = GetLayer()->GetWidth();
  const int32_t dx = offset_x_;
  const int32_t dy = offset_y_;
  std::array<gfx::Point, kFanCurvePolyline> points{};
  points[0] = At(dx, h - dy);
  points[1] = At(dx, block->y[0] + dy);
  for (int k = 0; k < kFanCurvePoints; ++k) points[k + 2] = At(block->x[k] + dx, block->y[k] + dy);
  points[kFanCurvePolyline - 1] = At(w - dx, block->y[kFanCurvePoints - 1] + dy);
  gfx::Paint paint;
  paint.style = gfx::Paint::Style::kStroke;
  paint.color = curve_color_;
  canvas.DrawPolyline(points, paint);
}

// Without samples or a full scale there is no graph to draw.
void CCurvePreview::PaintSampleGraph(gfx::Canvas& canvas) {
  const uint32_t full_scale = display_.full_scale;
  if (sample_count_ == 0 || samples_.Get() == nullptr || full_scale == 0) return;
  const int32_t h = GetLayer()->GetHeight();
  const int32_t w = GetLayer()->GetWidth();
  std::vector<gfx::Point> points;
  points.reserve(sample_count_);
  gfx::Path area;
  area.MoveTo(At(0, h));
  for (UINTN i = 0; i < sample_count_; ++i) {
    const int64_t height = int64_t{h} * samples_.Get()[i] / full_scale;
    points.push_back(At(static_cast<int32_t>(i), static_cast<int32_t>(h - height)));
    area.LineTo(points.back());
  }
  area.LineTo(At(static_cast<int32_t>(sample_count_ - 1), h));
  area.LineTo(At(0, h));
  area.Close();
  if (const gfx::Bitmap* fill = LoadImageByIdCached(
          GetPlaceholderImage(), images[static_cast<int>(StateSlot::kNormal)].pack, kGraphFillImage)) {
    canvas.Save(gfx::Canvas::kSaveAll);
    canvas.ClipPath(area);
    canvas.DrawBitmapRect(*fill, nullptr, gfx::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)});
    canvas.Restore();
  }
  gfx::Paint line;
  line.style = gfx::Paint::Style::kStroke;
  line.color = kGraphLineColor;
  canvas.DrawPolyline(points, line);
}

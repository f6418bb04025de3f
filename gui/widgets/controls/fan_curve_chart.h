// The editor of one fan's speed curve on the fan-tuning page: a chart of
// 0-100 degrees across and 100-0 per cent duty down, with five point
// widgets that the page creates on the chart layer. In the manual mode the
// three inner points can be dragged; the preset modes draw their profile
// from the chart's copy of the fan-curve record.
#pragma once

#include <array>

#include "gui/widgets/controls/fan_curve_record.h"
#include "gui/widgets/widget.h"

class CCurvePointLayout;

class CFanCurveChart final : public CWidget {
 public:
  explicit CFanCurveChart(CLayer* parent);

  void Paint(gfx::Canvas& canvas) override;
  void OnPointerUp(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override { return false; }
  void OnMessage(uint32_t code) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const StylePropertyList* list) override;
  CLayer* GetChildLayer() override { return chart_; }

  // Hides every point, then shows the inner ones in the manual mode, which
  // is the only one in which they can be dragged.
  void SetMode(int32_t mode);
  // x of each point, then y of each: at most five of each.
  void GetPoints(std::array<int32_t, 2 * kFanCurvePoints>& values) const;
  // The live points become the saved manual curve of the record copy.
  void SavePoints();
  // In the manual mode, the points go back to the saved curve.
  void RestorePoints();

  CCurvePointLayout* Layout() const { return layout_; }
  FanCurveRecord& Record() { return record_; }

  int32_t mode = static_cast<int32_t>(FanProfile::kManual);
  uint8_t flat_start = 0;
  int32_t mode_snapshot = 0;
  uint32_t key_snapshot = 0;
  uint8_t changed = 0;
  std::array<int32_t, 2> spare_values{};

 private:
  void ApplyProperty(const StylePropertyList& node);
  int PointCount() const;
  void DrawCurve(gfx::Canvas& canvas, const FanCurveBlock& block, uint32_t color, bool manual);

  CLayer* chart_;
  CCurvePointLayout* layout_;  // kept by the chart layer
  int32_t origin_x_ = 0;
  int32_t origin_y_ = 0;
  FanCurveRecord record_{};
};

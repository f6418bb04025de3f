// The child layout of the fan-curve chart's point layer. It makes every
// point widget that joins the chart draggable, watches its moves, and keeps
// the curve valid after each: points at least five degrees apart, between
// the two end points, and duty never falling as the temperature rises.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gui/child_layout.h"

inline constexpr int kCurvePointSlots = 11;
// The chart spans 0-100 degrees over this many pixels, and 100-0 per cent
// duty over the other.
inline constexpr int32_t kChartWidth = 495;
inline constexpr int32_t kChartHeight = 246;
inline constexpr int32_t kPointSpacingDegrees = 5;

int32_t TemperatureOfX(int32_t x);
int32_t XOfTemperature(int32_t temperature);
int32_t DutyOfY(int32_t y);

class CCurvePointLayout final : public CChildLayout {
 public:
  void Layout(CLayer* layer) override {}
  void OnChildAdded(CLayer* layer, CLayer* child) override;
  // The child is gone already: it is only taken out of the points.
  void OnChildRemoved(CLayer* layer, CLayer* child) override;
  void SetParam3(int32_t value) override { params_[0] = value; }
  void SetParam4(int32_t value) override { params_[1] = value; }
  void SetParam5(int32_t value) override { params_[2] = value; }
  void SetParam6(int32_t value) override { params_[3] = value; }

  // Run from the update queue after the dragged point moved.
  void ConstrainX();
  void ConstrainY();

  uint16_t Count() const { return count_; }
  CLayer* Point(int index) const { return points_[index]; }
  CLayer* ChartLayer() const { return chart_; }
  const std::array<int32_t, 4>& Params() const { return params_; }

  uint8_t draggable = 1;

 private:
  CLayer* Dragged() const;
  int IndexOf(const CLayer* point) const;
  int32_t RightTemperature(const CLayer* point) const;
  std::optional<int32_t> XTarget(int index, const CLayer* dragged) const;
  void FinishMove(CLayer* dragged);

  CLayer* chart_ = nullptr;
  std::array<int32_t, 4> params_{};
  std::array<CLayer*, kCurvePointSlots> points_{};
  uint16_t count_ = 0;
};

// A read-only picture on the dashboard: either one fan profile's curve
// from a copy of its fan-curve record, or a graph of sampled values whose
// area is filled with a picture. The front end fills the samples and the
// record copy and repaints.
#pragma once

#include <span>

#include "gui/widgets/controls/fan_curve_record.h"
#include "gui/widgets/widget.h"

enum class CurvePreviewMode : int32_t { kSampleGraph = 0, kFanCurve = 1 };

// What property 387 points at.
struct CurvePreviewDisplay {
  int32_t mode;
  uint16_t low;
  uint16_t full_scale;  // the sample value drawn at the top
  uint8_t reserved[8];
};
static_assert(sizeof(CurvePreviewDisplay) == 16);

class CCurvePreview final : public CWidget {
 public:
  explicit CCurvePreview(CLayer* parent);
  ~CCurvePreview() override;

  void Paint(gfx::Canvas& canvas) override;
  void ApplyProperties(const StylePropertyList* list) override;
  CLayer* GetChildLayer() override { return GetLayer(); }

  // The count samples of the graph, plus one spare at the end.
  std::span<uint16_t> Samples() { return {samples_.Get(), samples_.Get() != nullptr ? sample_count_ + 1 : 0}; }
  UINTN SampleCount() const { return sample_count_; }
  FanCurveRecord& Record() { return record_; }

  int32_t timer_id = 0;  // a callback timer that the page may give it

 private:
  void ApplyProperty(const StylePropertyList& node);
  void PaintFanCurve(gfx::Canvas& canvas);
  void PaintSampleGraph(gfx::Canvas& canvas);

  PoolPtr<uint16_t> samples_;
  UINTN sample_count_ = 0;
  CurvePreviewDisplay display_{};
  FanCurveRecord record_{};
  int32_t offset_x_ = 0;
  int32_t offset_y_ = 0;
  uint32_t curve_color_ = 0xFFF2B700;
};

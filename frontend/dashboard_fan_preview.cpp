// The dashboard's preview of the CPU fan's curve: a copy of the fan model's
// live record with its points mapped to the preview's area.
#include "frontend/dashboard.h"
#include "frontend/dashboard_parts.h"
#include "frontend/fan_model.h"

namespace {

constexpr UINT32 kPreviewWidth = 236;
constexpr UINT32 kPreviewHeight = 143;
constexpr uint32_t kFanCurveRecordProperty = 361;

// What the preview copies when its properties are applied.
constinit FanCurveRecord PreviewRecord{};

bool MapPreview() {
  const FanCurveRecord* live = LiveFanRecord(kCpuFanKey);
  if (live == nullptr) return false;
  PreviewRecord = *live;
  for (FanCurveBlock& block : PreviewRecord.Blocks) {
    MapFanCurvePointsToChart(std::span<UINT32, kFanCurveValues>(block.Values), kPreviewWidth, kPreviewHeight);
  }
  return true;
}

}  // namespace

void InitDashboardFanPreview() {
  ItemNode* preview = FindDashboardItem(DashboardItem::kFanPreview);
  if (preview == nullptr || !MapPreview()) return;
  const void* record = &PreviewRecord;
  static_cast<void>(AppendStyleProperty(&preview->style, kFanCurveRecordProperty, sizeof(record), &record));
  LoadFanPreviewRecord(&PreviewRecord, sizeof(PreviewRecord));
}

void RefreshDashboardFanPreview() {
  if (MapPreview()) LoadFanPreviewRecord(&PreviewRecord, sizeof(PreviewRecord));
}

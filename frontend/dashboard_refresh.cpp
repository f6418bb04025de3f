// The dashboard's live part: each page tick refreshes one readout in turn,
// and every fourth tick the spinners, the processor temperature and its
// history graph. The previews get their display records here.
#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/dashboard.h"
#include "frontend/dashboard_parts.h"
#include "frontend/page_display.h"
#include "frontend/system_info.h"
#include "gui/layer.h"
#include "gui/widgets/controls/busy_spinner.h"
#include "gui/widgets/controls/control_properties.h"
#include "gui/widgets/controls/curve_preview.h"
#include "platform/owned.h"

namespace {

constexpr UINT8 kReadoutTurns = 4;
constexpr UINT32 kProcessorTemperatureReading = 4;
constexpr INT32 kProcessorTemperatureItem = 6;
constexpr UINT64 kSlowFanRpm = 1000;
constexpr uint16_t kStoppedFanImage = 1837;
constexpr uint8_t kSpinnerFast = 0, kSpinnerSlow = 1;
constexpr uint16_t kFullScale = 100;

struct TickState {
  UINT8 position = 0;
  std::array<UINT64, kCachedFanItems> fan_speeds{};
};
constinit TickState Ticks;

// The records the previews copy when their properties are applied.
constinit CurvePreviewDisplay HistoryDisplay{static_cast<int32_t>(CurvePreviewMode::kSampleGraph), 0, kFullScale, {}};
constinit CurvePreviewDisplay FanPreviewDisplay{static_cast<int32_t>(CurvePreviewMode::kFanCurve), 0, kFullScale, {}};

template <typename Widget>
Widget* WidgetOf(ItemNode* node, WidgetType type) {
  if (node == nullptr || node->widget == nullptr || node->widget_type != type) return nullptr;
  return static_cast<Widget*>(node->widget);
}

void SetItemText(INT32 item, EFI_STRING_ID id) {
  CHAR16* text = nullptr;
  UINT64 raw = 0;
  IgnoreStatus(FormatSystemInfoItem(item, &text, &raw));
  PoolPtr<CHAR16> owned(text);
  if (owned) SetHiiStringPrintf(EngineHiiHandle, id, u"%s", owned.Get());
  const INT32 fan = item - kFirstFanItem;
  if (fan >= 0 && static_cast<UINTN>(fan) < kCachedFanItems) Ticks.fan_speeds[static_cast<UINTN>(fan)] = raw;
}

void RefreshTexts(uint32_t item) {
  ItemNode* node = FindDashboardItem(item);
  if (node == nullptr) return;
  RefreshItemTexts(node);
  RaiseRefresh(*node, RefreshLevel::kFullUpdate);
  RefreshItem(node);
}

void AddHistorySample() {
  CCurvePreview* history =
      WidgetOf<CCurvePreview>(FindDashboardItem(DashboardItem::kHistory), WidgetType::kCurvePreview);
  if (history == nullptr || history->SampleCount() == 0) return;
  UINT64 degrees = 0;
  IgnoreStatus(GetSystemInfoValue(kProcessorTemperatureReading, &degrees));
  const std::span<uint16_t> samples = history->Samples().first(history->SampleCount());
  std::shift_left(samples.begin(), samples.end(), 1);
  samples.back() = static_cast<uint16_t>(std::min<UINT64>(degrees, kFullScale));
  history->GetLayer()->Invalidate();
}

// The readout line whose value label shows `value`, or null.
const DashboardReadout* ReadoutOfValue(EFI_STRING_ID value) {
  for (const DashboardReadout& readout : kDashboardReadouts) {
    if (readout.value == value) return &readout;
  }
  return nullptr;
}

void UpdateSpinner(ItemNode& line, bool run) {
  CBusySpinner* spinner = nullptr;
  const DashboardReadout* readout = nullptr;
  for (ItemNode* part = line.first_child; part != nullptr; part = part->next) {
    if (part->item_id == DashboardItem::kFanSpinner) {
      spinner = WidgetOf<CBusySpinner>(part, WidgetType::kBusySpinner);
    } else if (part->item_id == DashboardItem::kFanValue && HasDescriptor(*part)) {
      readout = ReadoutOfValue(part->descriptor->Static()->string_id);
    }
  }
  if (spinner == nullptr || readout == nullptr) return;
  const UINT64 speed = CachedFanSpeed(readout->item);
  if (speed != 0 && run) {
    spinner->still_image = 0;
    spinner->SetMode(speed < kSlowFanRpm ? kSpinnerSlow : kSpinnerFast);
    spinner->SetRunning(true);
  } else {
    spinner->still_image = speed == 0 ? kStoppedFanImage : 0;
    spinner->SetRunning(false);
  }
}

void AppendPointer(ItemNode* node, ControlProperty id, const void* record) {
  // Without memory the preview keeps its empty record.
  if (node != nullptr)
    static_cast<void>(AppendStyleProperty(&node->style, static_cast<uint32_t>(id), sizeof(record), &record));
}

}  // namespace

bool IsDashboardTick(const ItemDescriptor& descriptor) {
  return DashboardRoot != nullptr && Pages.current == DashboardRoot && descriptor.origin == ItemOrigin::kStatic &&
         (descriptor.kind == DashboardKind::kRoot || descriptor.kind == DashboardKind::kHistory);
}

void OnDashboardTimer(ItemDescriptor*) {
  if (Ticks.position >= kReadoutTurns) Ticks.position = 0;
  const DashboardReadout& readout = kDashboardReadouts[Ticks.position];
  SetItemText(readout.item, readout.value);
  RefreshTexts(DashboardItem::kFanStack);
  RefreshTexts(DashboardItem::kTemperatureBlock);
  RefreshTexts(DashboardItem::kVoltageBlock);
  if (++Ticks.position < kReadoutTurns) return;
  UpdateFanSpinners(true);
  AddHistorySample();
  SetItemText(kProcessorTemperatureItem, DashString::kCpuTemperatureValue);
  RefreshTexts(DashboardItem::kCpuTemperature);
}

void RefreshAllReadouts() {
  for (const DashboardReadout& readout : kDashboardReadouts) SetItemText(readout.item, readout.value);
  SetItemText(kProcessorTemperatureItem, DashString::kCpuTemperatureValue);
}

UINT64 CachedFanSpeed(INT32 item) {
  const INT32 fan = item - kFirstFanItem;
  return fan >= 0 && static_cast<UINTN>(fan) < kCachedFanItems ? Ticks.fan_speeds[static_cast<UINTN>(fan)] : 0;
}

void UpdateFanSpinners(bool run) {
  ItemNode* stack = FindDashboardItem(DashboardItem::kFanStack);
  if (stack == nullptr) return;
  for (ItemNode* line = stack->first_child; line != nullptr; line = line->next) UpdateSpinner(*line, run);
}

void AttachPreviewRecords(ItemNode* root) {
  AppendPointer(FindItemById(root, DashboardItem::kHistory), ControlProperty::kCurveDisplay, &HistoryDisplay);
  AppendPointer(FindItemById(root, DashboardItem::kFanPreview), ControlProperty::kCurveDisplay, &FanPreviewDisplay);
  InitDashboardFanPreview();
}

// The fan preview's widget takes the new record and repaints.
void LoadFanPreviewRecord(const void* record, UINTN size) {
  CCurvePreview* preview =
      WidgetOf<CCurvePreview>(FindDashboardItem(DashboardItem::kFanPreview), WidgetType::kCurvePreview);
  if (preview == nullptr || size != sizeof(preview->Record())) return;
  std::memcpy(&preview->Record(), record, size);
  preview->GetLayer()->Invalidate();
}

void ForgetDashboardState() {
  Ticks = {};
  ForgetTuningState();
}

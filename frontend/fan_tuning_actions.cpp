// What the fan tuning page's controls do: choosing a fan or a profile,
// dragging the manual curve, undo and apply, the variant and fan-off
// switches, and the optimisation of all fans. Every applied choice
// programs the fan at once.
#include <array>

#include "frontend/dashboard.h"
#include "frontend/fan_model.h"
#include "frontend/fan_tuning.h"
#include "frontend/fan_tuning_page.h"
#include "frontend/page_display.h"
#include "gui/application.h"
#include "gui/layer.h"

namespace {

// Indexed by profile number, while the buttons follow another order: Manual is profile 3 but has
// the button at offset 4, and Full Speed is the reverse.
constexpr std::array<uint32_t, 5> kProfileButtons = {
    FanItem::kFirstProfile + 0,  // Standard
    FanItem::kFirstProfile + 1,  // Silent
    FanItem::kFirstProfile + 2,  // Turbo
    FanItem::kFirstProfile + 4,  // Manual
    FanItem::kFirstProfile + 3,  // Full Speed
};

// Gives null while the page is not built; the setters below accept null, so their callers need no
// check.
ItemNode* Item(uint32_t id) { return FanTuningRoot != nullptr ? FindItemById(FanTuningRoot, id) : nullptr; }

// A chart's action number is the key of its fan, the same key that the fan model uses.
uint32_t FanKeyOf(const ItemNode& chart) { return chart.descriptor->Static()->action; }

// A state also decides whether the widget is shown.
void SetWidgetState(ItemNode* node, WidgetState state) {
  CLayer* layer = node != nullptr ? LayerOf(*node) : nullptr;
  if (layer == nullptr || node->widget == nullptr) return;
  node->widget->SetState(state);
  // A disabled or hidden widget must not take pointer input, so only the normal state accepts it.
  layer->accepts_pointer = state == WidgetState::kNormal;
  layer->Invalidate();
}

void SetState(ItemNode* node, bool disabled) {
  SetWidgetState(node, disabled ? WidgetState::kDisabled : WidgetState::kNormal);
}

// Changes the layer's visibility alone and leaves the widget's state as it is.
void SetShown(ItemNode* node, bool shown) {
  if (CLayer* layer = node != nullptr ? LayerOf(*node) : nullptr) layer->SetVisible(shown);
}

void SetText(ItemNode* node, EFI_STRING_ID id) {
  if (node == nullptr || !HasDescriptor(*node)) return;
  // The new id has to be in the descriptor before the refresh calls, which are given only the
  // node.
  node->descriptor->Static()->string_id = id;
  RefreshItemTexts(node);
  RefreshItem(node);
}

void FocusProfileButton(uint32_t profile) {
  if (profile >= kProfileButtons.size()) return;
  ItemNode* button = Item(kProfileButtons[profile]);
  if (CLayer* layer = button != nullptr ? LayerOf(*button) : nullptr) BroadcastSetFocus(GetApplication(), layer);
}

void SetUndoApplyDisabled(bool disabled) {
  SetState(Item(FanItem::kUndo), disabled);
  SetState(Item(FanItem::kApply), disabled);
}

// Only the chassis fan in its one-segment variant has the fan-off option,
// and only the manual curve may use it.
void UpdateFanOffControls(bool present, uint32_t profile) {
  // Absence outranks the profile: without the option both controls are hidden even in Manual, and
  // with it they are greyed out in the other profiles.
  const WidgetState state = !present                    ? WidgetState::kHidden
                            : profile == kManualProfile ? WidgetState::kNormal
                                                        : WidgetState::kDisabled;
  for (const uint32_t id : {FanItem::kFanOffSwitch, FanItem::kFanOffLabel}) SetWidgetState(Item(id), state);
}

void ShowFanOff(bool off) { SetText(Item(FanItem::kFanOffSwitch), off ? FanString::kFanOffOn : FanString::kFanOffNo); }

// A variant that the record does not let the user choose disables the
// switch; otherwise it shows the chart's variant.
void ShowVariant(ItemNode& chart) {
  ItemNode* toggle = Item(FanItem::kVariantToggle);
  const uint32_t variant = ChartFlagsOf(chart).variant;
  SetState(toggle, variant == kNoVariantChoice);
  SetState(Item(FanItem::kVariantArea), variant == kNoVariantChoice);
  if (variant != kNoVariantChoice) SetText(toggle, variant == 0 ? FanString::kVariantOn : FanString::kVariantOff);
}

// Sends the handles' present positions, not the saved curve, so a caller that changes mode, flags
// or handles must do so first.
void ApplyCurrentChart() {
  ItemNode* chart = FanTuning.chart;
  if (chart == nullptr) return;
  const ChartFlags flags = ChartFlagsOf(*chart);
  ApplyChartToFan(FanKeyOf(*chart), ChartMode(*chart), ChartPoints(*chart), flags.variant, flags.fan_off);
}

// The fan's live record, with the manual curve held to its limits, becomes
// the chart's copy.
void ReloadChart(ItemNode& chart) {
  std::array<uint8_t, kFanRecordBytes> record{};
  // Without a live record for the key the chart keeps what it had.
  if (!MappedLiveRecord(FanKeyOf(chart), true, record.data())) return;
  LoadChartRecord(chart, record.data());
  RepaintItem(&chart);
}

}  // namespace

// Both sides are converted to temperatures and duties before comparing, so handle positions that
// map to the same curve count as unchanged.
bool ChartPointsChanged(ItemNode& chart) {
  return CurveOfChart(ChartSavedManual(chart)) != CurveOfChart(ChartPoints(chart));
}

void SelectFanChart(ItemNode* chart) {
  ItemNode* area = Item(FanItem::kChartArea);
  if (area == nullptr || chart == nullptr) return;
  for (ItemNode* other = area->first_child; other != nullptr; other = other->next) SetShown(other, other == chart);
  // The other handlers act on this chart, so it is set before the controls are brought in line
  // with it.
  FanTuning.chart = chart;
  if (CLayer* layer = LayerOf(*chart)) layer->BringToFront();
  const FanRecordFacts facts = LiveFanFacts(FanKeyOf(*chart));
  FocusProfileButton(ChartMode(*chart));
  ShowVariant(*chart);
  ShowFanOff(ChartFlagsOf(*chart).fan_off);
  UpdateFanOffControls(facts.fan_off_present, ChartMode(*chart));
  // A newly selected chart starts with nothing offered to undo or apply.
  SetUndoApplyDisabled(true);
}

void OnFanButtonEvent(ItemDescriptor* descriptor) {
  ItemNode* area = Item(FanItem::kChartArea);
  if (area == nullptr || descriptor == nullptr) return;
  for (ItemNode* chart = area->first_child; chart != nullptr; chart = chart->next) {
    // A fan button carries the key of its fan as its action; a key without a chart changes
    // nothing.
    if (FanKeyOf(*chart) == descriptor->Static()->action) SelectFanChart(chart);
  }
}

void OnProfileSelected(ItemDescriptor* descriptor) {
  ItemNode* chart = FanTuning.chart;
  if (chart == nullptr || descriptor == nullptr) return;
  const uint32_t profile = descriptor->Static()->action;
  if (profile == kManualProfile) {
    // The live record must hold the chart's variant before its manual block is read for the
    // handles on the next line.
    SelectVariant(FanKeyOf(*chart), ChartFlagsOf(*chart).variant);
    MoveChartHandles(*chart, MappedManualBlock(FanKeyOf(*chart)));
  }
  // ApplyCurrentChart reads the profile back from the chart, so the mode is set before it runs.
  SetChartMode(*chart, profile);
  RepaintItem(chart);
  ShowFanOff(ChartFlagsOf(*chart).fan_off);
  UpdateFanOffControls(LiveFanFacts(FanKeyOf(*chart)).fan_off_present, profile);
  // Undo and Apply are enabled only in Manual, and only if the chart is marked changed and its
  // curve differs from the saved one.
  SetUndoApplyDisabled(!(profile == kManualProfile && ChartChanged(*chart) && ChartPointsChanged(*chart)));
  ApplyCurrentChart();
}

void OnFanChartChanged(ItemDescriptor*) {
  // Dragging a handle back to its saved place disables the buttons again.
  if (FanTuning.chart != nullptr) SetUndoApplyDisabled(!ChartPointsChanged(*FanTuning.chart));
}

void ApplyFanCurve(ItemDescriptor*) {
  ItemNode* chart = FanTuning.chart;
  if (chart == nullptr) return;
  // Saving makes the handles' curve the new reference for Undo and for ChartPointsChanged; in the
  // other profiles the saved manual curve is left alone.
  if (ChartMode(*chart) == kManualProfile) SaveChartPoints(*chart);
  ApplyCurrentChart();
  FocusProfileButton(ChartMode(*chart));
  SetUndoApplyDisabled(true);
  RepaintItem(chart);
}

// Only the chart goes back to its saved points. The fan is not programmed here and keeps running
// the curve last applied.
void UndoFanCurve(ItemDescriptor*) {
  ItemNode* chart = FanTuning.chart;
  if (chart == nullptr) return;
  if (ChartMode(*chart) == kManualProfile) RestoreChartPoints(*chart);
  RepaintItem(chart);
  FocusProfileButton(ChartMode(*chart));
  SetUndoApplyDisabled(true);
}

// The switch shows the two-segment curve as on: turning it off selects the
// one-segment variant, turning it on the two-segment one without fan-off.
void OnVariantToggled(ItemDescriptor*) {
  ItemNode* chart = FanTuning.chart;
  if (chart == nullptr) return;
  ChartFlags flags = ChartFlagsOf(*chart);
  // Without a variant choice there is nothing to toggle, even if the event arrives.
  if (flags.variant == kNoVariantChoice) return;
  const uint32_t variant = flags.variant == 0 ? 1 : 0;
  if (variant == 0) flags.fan_off = false;
  flags.variant = variant;
  // The order matters: the reload reads the live record that this call replaces, and it also
  // overwrites the chart's flags from that record, so the new flags are written after it.
  SelectVariant(FanKeyOf(*chart), variant);
  ReloadChart(*chart);
  SetChartFlags(*chart, flags);
  ShowVariant(*chart);
  UpdateFanOffControls(LiveFanFacts(FanKeyOf(*chart)).fan_off_present, ChartMode(*chart));
  // Takes effect at once, and in Manual also saves the reloaded curve as the reference for Undo.
  ApplyFanCurve(nullptr);
}

// Unlike the variant switch this changes only the chart; the fan follows when the curve is
// applied.
void OnFanOffToggled(ItemDescriptor*) {
  ItemNode* chart = FanTuning.chart;
  if (chart == nullptr) return;
  ChartFlags flags = ChartFlagsOf(*chart);
  flags.fan_off = !flags.fan_off;
  SetChartFlags(*chart, flags);
  ShowFanOff(flags.fan_off);
  MarkChartChanged(*chart);
  SetUndoApplyDisabled(false);
  RepaintItem(chart);
}

void OptimizeAllFans(ItemDescriptor*) {
  // The request goes out before the reload, so the records are built from what the variables hold
  // afterwards.
  RequestFanOptimisation();
  IgnoreStatus(LoadFanProfiles());
  // The dashboard is refreshed before the page is looked up, so it is brought up to date even if
  // the chart area is not there.
  InitDashboardFanPreview();
  ItemNode* area = Item(FanItem::kChartArea);
  if (area == nullptr) return;
  for (ItemNode* chart = area->first_child; chart != nullptr; chart = chart->next) {
    const FanRecordFacts facts = LiveFanFacts(FanKeyOf(*chart));
    ReloadChart(*chart);
    // ReloadChart keeps the chart's old mode, so the profile from the rebuilt record has to be set
    // separately.
    SetChartMode(*chart, facts.profile);
    SetChartFlags(*chart, {facts.variant, facts.fan_off});
    RepaintItem(chart);
  }
  if (FanTuning.chart != nullptr) FocusProfileButton(ChartMode(*FanTuning.chart));
}

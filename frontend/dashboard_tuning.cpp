// The dashboard's "Vimo System Tuning" panel: the arrows step through the
// choices that this board allows, the label shows the choice in its own
// colour, and the choice is committed when the user leaves or saves. Also
// "Switch all", which lets the boot list take the panel's room.
#include <algorithm>

#include "boot/post_services.h"
#include "frontend/dashboard.h"
#include "frontend/dashboard_parts.h"
#include "frontend/page_display.h"
#include "frontend/system_info.h"
#include "gui/layer.h"
#include "gui/widgets/reorderable_list.h"

namespace {

constexpr UINT8 kNotShown = 0xFF;
constexpr UINT8 kChoiceCount = 4;
constexpr uint32_t kChoiceColours[kChoiceCount] = {0xFF6CE55A, 0xFFFFFFFF, 0xFFFF0037, 0xFF1CECFE};

struct TuningState {
  UINT8 count = kChoiceCount;
  UINT8 current = 0;
  UINT8 displayed = kNotShown;
  uint8_t boot_list_expanded = 0;
};
constinit TuningState Tuning;

// Restricted boards leave out the top choice; some never offer the lowest.
struct TuningLimits {
  bool restricted;
  bool no_lowest;
};
TuningLimits Limits() {
  UINT8 mode = 0, flag = 0;
  ReadBoardReadoutMode(&mode, &flag);
  return {(mode == 1 && flag == 1) || mode == 2 || mode == 3 || mode == 4,
          mode == 3 || mode == 4 || IsCpuFamily17hModel08h()};
}

void ShowChoice(UINT8 choice) {
  Tuning.displayed = choice;
  UpdateTuningPanel();
}

// The label's style: its box and the colour of its choice in every state.
void StyleChoiceLabel(ItemNode& label, UINT8 choice) {
  const uint32_t colour = kChoiceColours[std::min<UINT8>(choice, kChoiceCount - 1)];
  for (const StylePropertyId id : {StylePropertyId::kTextColor, StylePropertyId::kFocusedTextColor,
                                   StylePropertyId::kHoveredTextColor, StylePropertyId::kHoverFocusTextColor}) {
    static_cast<void>(AppendStyleProperty(&label.style, static_cast<uint32_t>(id), sizeof(colour), &colour));
  }
  if (label.widget != nullptr) label.widget->ApplyProperties(label.style);
}

void PlaceLayer(uint32_t item, int32_t y, int32_t height, bool shown) {
  ItemNode* node = FindDashboardItem(item);
  CLayer* layer = node != nullptr ? LayerOf(*node) : nullptr;
  if (layer == nullptr) return;
  if (y >= 0) layer->SetY(ScaleVertical(y));
  layer->SetHeight(ScaleVertical(height));
  layer->SetVisible(shown);
}

}  // namespace

UINT8 ReadTuningChoice() {
  UINT8 current = 0, count = kChoiceCount;
  BoardCallbacks.ReadSetupChoiceByte(&current, &count);
  Tuning.count = std::clamp<UINT8>(count, 1, kChoiceCount);
  Tuning.current = std::min<UINT8>(current, Tuning.count - 1);
  // What the panel shows follows the committed choice again.
  Tuning.displayed = kNotShown;
  return Tuning.current;
}

UINT8 DashboardTuningChoice() { return Tuning.displayed != kNotShown ? Tuning.displayed : Tuning.current; }

// The label shows the committed choice until the user steps to another.
void UpdateTuningPanel() {
  ItemNode* label = FindDashboardItem(DashboardItem::kTuningLabel);
  if (label == nullptr || !HasDescriptor(*label)) return;
  const UINT8 choice = DashboardTuningChoice();
  label->descriptor->Static()->string_id = static_cast<uint16_t>(DashString::kFirstChoiceName + choice);
  StyleChoiceLabel(*label, choice);
  RefreshItemTexts(label);
  RaiseRefresh(*label, RefreshLevel::kFullUpdate);
  RefreshItem(label);
}

void NextTuningChoice(ItemDescriptor* descriptor) {
  const TuningLimits limits = Limits();
  const int top = Tuning.count - (limits.restricted ? 3 : 2);
  const UINT8 from = DashboardTuningChoice();
  UINT8 next = from < top ? static_cast<UINT8>(from + 1) : 0;
  if (next == 0 && limits.no_lowest) next = 1;
  ShowChoice(next);
  Pages.return_focus = descriptor;
}

void PreviousTuningChoice(ItemDescriptor* descriptor) {
  const TuningLimits limits = Limits();
  const UINT8 from = DashboardTuningChoice();
  UINT8 previous = 0;
  if (from != 0) {
    previous = static_cast<UINT8>(from - 1);
    if (previous == 0 && limits.no_lowest) previous = 2;
    if (limits.restricted && previous == 2) previous = 1;
  } else {
    previous = static_cast<UINT8>(Tuning.count - (limits.restricted ? 3 : 2));
  }
  ShowChoice(previous);
  Pages.return_focus = descriptor;
}

void ToggleBootPriorityExpanded(ItemDescriptor* descriptor) {
  constexpr int32_t kPanelHeight = 228, kBootPanelY = 230, kBootPanelHeight = 311, kListHeight = 245;
  constexpr int32_t kExpandedPanelHeight = 541, kExpandedListHeight = 473;
  const bool expand = Tuning.boot_list_expanded == 0;
  PlaceLayer(DashboardItem::kTuningPanel, -1, expand ? 0 : kPanelHeight, !expand);
  PlaceLayer(DashboardItem::kBootPanel, expand ? 0 : kBootPanelY, expand ? kExpandedPanelHeight : kBootPanelHeight,
             true);
  PlaceLayer(DashboardItem::kBootList, -1, expand ? kExpandedListHeight : kListHeight, true);
  Tuning.boot_list_expanded = expand ? 1 : 0;
  if (ItemNode* list = FindDashboardItem(DashboardItem::kBootList)) RelayoutScrollFlowContainer(list->widget);
  Pages.return_focus = descriptor;
}

void ForgetTuningState() { Tuning = {}; }

// Showing the dashboard and leaving it for the advanced frame.
#include "engine/variables.h"
#include "frontend/advanced_frame.h"
#include "frontend/dashboard.h"
#include "frontend/dashboard_parts.h"
#include "frontend/fan_model.h"
#include "frontend/page_display.h"
#include "frontend/system_info.h"
#include "gui/widgets/reorderable_list.h"
#include "platform/debug_port.h"

namespace {

constexpr UINTN kDashboardFirstByte = 445;

// The frame's focus when F7 left it, given back when F7 returns.
constinit ItemDescriptor* FrameFocus = nullptr;

}  // namespace

bool DashboardFirst() {
  UINT8 first = 0;
  IgnoreStatus(GetVariableBytes(IndexOf(VariableIndex::Setup), kDashboardFirstByte, 1, &first, false));
  return first != 0;
}

void ShowDashboard() {
  InitDashboard();
  if (DashboardRoot == nullptr) return;
  BuildBootPriorityList();
  CheckOcSettingsChanged();
  (void)ReadTuningChoice();
  RefreshAllReadouts();
  RefreshItemTexts(DashboardRoot);
  ShowPage(DashboardRoot, DashboardRoot->descriptor);
  if (ItemNode* list = FindDashboardItem(DashboardItem::kBootList)) RelayoutScrollFlowContainer(list->widget);
  IgnoreStatus(LoadFanProfiles());
  RefreshDashboardFanPreview();
  UpdateFanSpinners(true);
  UpdateTuningPanel();
  Pages.return_page = DashboardRoot;
  Pages.return_focus = DashboardRoot->descriptor;
  DebugPortLine("setup: dashboard shown");
}

void LeaveDashboardToAdvanced() {
  if (AdvancedFrameRoot == nullptr) return;
  UpdateFanSpinners(false);
  StoreDashboardBootOrder();
  BoardCallbacks.WriteSetupChoiceByte(DashboardTuningChoice());
  ItemDescriptor* focus = Pages.return_focus != nullptr ? Pages.return_focus : AdvancedFrameRoot->descriptor;
  RefreshItemTexts(AdvancedFrameRoot);
  ShowPage(AdvancedFrameRoot, focus);
  Pages.return_page = AdvancedFrameRoot;
  Pages.return_focus = focus;
}

void CommitDashboardEdits() {
  if (DashboardRoot == nullptr || Pages.return_page != DashboardRoot) return;
  BoardCallbacks.WriteSetupChoiceByte(DashboardTuningChoice());
  StoreDashboardBootOrder();
}

void ToggleDashboardMode() {
  if (Pages.current == nullptr) return;
  if (Pages.current == AdvancedFrameRoot) {
    FrameFocus = Pages.return_focus;
    ShowDashboard();
  } else if (Pages.current == DashboardRoot) {
    Pages.return_focus = FrameFocus;
    LeaveDashboardToAdvanced();
  }
}

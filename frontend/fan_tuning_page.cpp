// The fan tuning page's tree: the fixed rows, a button and a chart with
// five handles for each fan; its opening and leaving.
#include "frontend/fan_tuning_page.h"

#include <array>

#include "frontend/advanced_frame.h"
#include "frontend/dashboard.h"
#include "frontend/fan_model.h"
#include "frontend/fan_tuning.h"
#include "frontend/front_page_style.h"
#include "frontend/page_display.h"
#include "frontend/static_nodes.h"
#include "gui/application.h"
#include "gui/layer.h"
#include "platform/debug_port.h"
#include "platform/owned.h"

constinit ItemNode* FanTuningRoot = nullptr;
constinit FanTuningState FanTuning;

namespace {

using Type = WidgetType;
constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kRootRow = 0xA000, kFanColumnRow = 0xA005, kVariantRow = 0xA00B, kChartAreaRow = 0xA00D,
                   kLowerRow = 0xA00E, kProfileBarRow = 0xA00F, kButtonBarRow = 0xA018;
constexpr uint32_t kRootKind = 0x1001B, kButtonKind = 0x10015, kToggleKind = 0x10015, kFanButtonKind = 0x10027,
                   kChartKind = 0x10038, kHandleKind = ItemKind::kNeverFocused;

void Leave(ItemDescriptor* descriptor) { LeaveFanTuningPage(descriptor); }

#define NORV_LABEL(parent, row, item, id) {nullptr, id, kTextValue, Type::kTextLabel, parent, row, item}
#define NORV_BUTTON(handler, parent, row, item, id) {handler, id, kTextValue, Type::kItemButton, parent, row, item}

constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, Type::kPageContainer, 0, kRootRow, FanItem::kRoot},
    {nullptr, 0, 0, Type::kImageButton, kRootRow, 0xA001, 0xA801},
    NORV_LABEL(kRootRow, 0xA04B, 0xA84B, FanString::kTitle),
    NORV_LABEL(kRootRow, 0xA04C, 0xA84C, FanString::kInstructions),
    {nullptr, 0, 0, Type::kPageContainer, kRootRow, kFanColumnRow, 0xA805},
    NORV_BUTTON(OptimizeAllFans, kFanColumnRow, 0xA007, 0xA807, FanString::kOptimizeAll),
    {nullptr, 0, 0, Type::kVerticalList, kFanColumnRow, 0xA006, FanItem::kFanList},
    {nullptr, 0, 0, Type::kPageContainer, kRootRow, kVariantRow, FanItem::kVariantArea},
    {OnVariantToggled, FanString::kVariantOn, kTextValue, Type::kItemButton, kVariantRow, 0xA00C,
     FanItem::kVariantToggle},
    NORV_LABEL(kVariantRow, 0xA01B, 0xA81B, FanString::kVariant),
    {nullptr, 0, 0, Type::kPageContainer, kRootRow, kChartAreaRow, FanItem::kChartArea},
    {nullptr, 0, 0, Type::kPageContainer, kRootRow, kLowerRow, 0xA80E},
    {nullptr, 0, 0, Type::kPageContainer, kLowerRow, kProfileBarRow, 0xA80F},
    NORV_BUTTON(OnProfileSelected, kProfileBarRow, 0xA011, FanItem::kFirstProfile + 0, FanString::kStandard),
    NORV_BUTTON(OnProfileSelected, kProfileBarRow, 0xA012, FanItem::kFirstProfile + 1, FanString::kSilent),
    NORV_BUTTON(OnProfileSelected, kProfileBarRow, 0xA013, FanItem::kFirstProfile + 2, FanString::kTurbo),
    NORV_BUTTON(OnProfileSelected, kProfileBarRow, 0xA014, FanItem::kFirstProfile + 3, FanString::kFullSpeed),
    NORV_BUTTON(OnProfileSelected, kProfileBarRow, 0xA015, FanItem::kFirstProfile + 4, FanString::kManual),
    {OnFanOffToggled, FanString::kFanOffNo, kTextValue, Type::kItemButton, kProfileBarRow, 0xA016,
     FanItem::kFanOffSwitch},
    NORV_LABEL(kProfileBarRow, 0xA017, FanItem::kFanOffLabel, FanString::kFanOff),
    {nullptr, 0, 0, Type::kPageContainer, kLowerRow, kButtonBarRow, 0xA818},
    NORV_BUTTON(UndoFanCurve, kButtonBarRow, 0xA019, FanItem::kUndo, FanString::kUndo),
    NORV_BUTTON(ApplyFanCurve, kButtonBarRow, 0xA048, FanItem::kApply, FanString::kApply),
    NORV_BUTTON(Leave, kButtonBarRow, 0xA04A, 0xA84A, FanString::kExit),
    NORV_LABEL(kRootRow, 0xA04D, 0xA84D, FanString::kKeys),
};
#undef NORV_BUTTON
#undef NORV_LABEL

constexpr RowKind kKinds[] = {
    {kRootRow, kRootKind}, {0xA007, kButtonKind}, {0xA00C, kToggleKind}, {0xA011, kButtonKind},
    {0xA012, kButtonKind}, {0xA013, kButtonKind}, {0xA014, kButtonKind}, {0xA015, kButtonKind},
    {0xA016, kToggleKind}, {0xA019, kButtonKind}, {0xA048, kButtonKind}, {0xA04A, kButtonKind},
};

// The profile of each profile button, in row order.
constexpr std::array<uint32_t, 5> kButtonProfiles = {0, 1, 2, 4, 3};

struct PageFan {
  uint32_t key;
  uint16_t name;
};
constexpr std::array<PageFan, kControlledFans> kPageFans = {{
    {kCpuFanKey, FanString::kCpuFan},
    {kChassisFanKey, FanString::kChassisFan},
}};

// The record copies that the charts take when their styles are applied.
constinit std::array<std::array<uint8_t, kFanRecordBytes>, kControlledFans> ChartRecords{};

void MarkProfileButtons(ItemNode* root) {
  for (UINTN i = 0; i < kButtonProfiles.size(); ++i) {
    ItemNode* button = FindItemById(root, FanItem::kFirstProfile + static_cast<uint32_t>(i));
    if (button != nullptr && HasDescriptor(*button)) button->descriptor->Static()->action = kButtonProfiles[i];
  }
}

ItemNode* NewFanButton(const PageFan& fan, UINTN index) {
  ItemNode* button = NewStaticNode(Type::kItemButton, FanItem::kFanButton, kFanButtonKind, fan.name);
  if (button == nullptr) return nullptr;
  StaticItemData& data = *button->descriptor->Static();
  data.handler = OnFanButtonEvent;
  data.action = fan.key;
  data.shown_page_index = static_cast<uint32_t>(index);
  button->interactive = 1;
  return button;
}

// A handle at its place on the chart, from the chart's manual block.
ItemNode* NewHandle(uint32_t index, const ChartValues& manual) {
  ItemNode* handle = NewStaticNode(Type::kImageButton, FanItem::kFirstHandle + index, kHandleKind, 0);
  if (handle == nullptr) return nullptr;
  ApplyStyleRecursive(handle, FanTuningStyles());
  const int32_t x = static_cast<int32_t>(manual[index]);
  const int32_t y = static_cast<int32_t>(manual[index + kFanCurvePoints]);
  static_cast<void>(AppendStyleProperty(&handle->style, static_cast<uint32_t>(StylePropertyId::kPosX), sizeof(x), &x));
  static_cast<void>(AppendStyleProperty(&handle->style, static_cast<uint32_t>(StylePropertyId::kPosY), sizeof(y), &y));
  return handle;
}

ItemNode* NewChart(const PageFan& fan, UINTN index) {
  if (!MappedLiveRecord(fan.key, false, ChartRecords[index].data())) return nullptr;
  ItemNode* chart = NewStaticNode(Type::kFanCurveChart, FanItem::kChart, kChartKind, fan.name);
  if (chart == nullptr) return nullptr;
  StaticItemData& data = *chart->descriptor->Static();
  data.handler = OnFanChartChanged;
  data.action = fan.key;
  data.shown_page_index = static_cast<uint32_t>(index);
  chart->interactive = 1;
  chart->refresh = RefreshLevel::kFullUpdate;
  ApplyStyleRecursive(chart, FanTuningStyles());
  const void* record = ChartRecords[index].data();
  static_cast<void>(AppendStyleProperty(&chart->style, kChartRecordProperty, sizeof(record), &record));
  const ChartValues manual = MappedManualBlock(fan.key);
  for (uint32_t i = 0; i < kFanCurvePoints; ++i) {
    ItemNode* handle = NewHandle(i, manual);
    if (handle != nullptr) AppendChildItem(chart, handle);
  }
  return chart;
}

void BuildFanTuningPage() {
  FanTuning.nodes = BuildTableTree(kRows, kKinds, nullptr);
  FanTuningRoot = TableTreeRoot(FanTuning.nodes, kRows);
  if (FanTuningRoot == nullptr) return;
  FanTuningRoot->interactive = 1;
  MarkProfileButtons(FanTuningRoot);
  ApplyStyleRecursive(FanTuningRoot, FanTuningStyles());
  ItemNode* list = FindItemById(FanTuningRoot, FanItem::kFanList);
  ItemNode* area = FindItemById(FanTuningRoot, FanItem::kChartArea);
  for (UINTN i = 0; i < kPageFans.size(); ++i) {
    if (ItemNode* button = NewFanButton(kPageFans[i], i); button != nullptr && list != nullptr) {
      AppendChildItem(list, button);
    }
    if (ItemNode* chart = NewChart(kPageFans[i], i); chart != nullptr && area != nullptr) AppendChildItem(area, chart);
  }
  if (list != nullptr) ApplyStyleRecursive(list, FanTuningStyles());
}

void ShowCharts() {
  ItemNode* area = FindItemById(FanTuningRoot, FanItem::kChartArea);
  if (area == nullptr) return;
  for (ItemNode* chart = area->first_child; chart != nullptr; chart = chart->next) {
    const FanRecordFacts facts = LiveFanFacts(chart->descriptor->Static()->action);
    SetChartMode(*chart, facts.profile);
    SetChartFlags(*chart, {facts.variant, facts.fan_off});
  }
}

}  // namespace

void OpenFanTuningKey() {
  if (Pages.current != nullptr && (Pages.current == AdvancedFrameRoot || Pages.current == DashboardRoot)) {
    OpenFanTuningPage(nullptr);
  }
}

void OpenFanTuningPage(ItemDescriptor*) {
  if (FanTuningRoot != nullptr) {
    CApplication& app = GetApplication();
    CancelPointerTracking(app);
    BroadcastClearTargets(app);
    ReleaseFanTuningPage();
  }
  IgnoreStatus(LoadFanProfiles());
  BuildFanTuningPage();
  if (FanTuningRoot == nullptr) return;
  ItemNode* list = FindItemById(FanTuningRoot, FanItem::kFanList);
  ItemNode* first = list != nullptr ? list->first_child : nullptr;
  ShowPage(FanTuningRoot, first != nullptr ? first->descriptor : nullptr);
  ShowCharts();
  ItemNode* area = FindItemById(FanTuningRoot, FanItem::kChartArea);
  SelectFanChart(area != nullptr ? area->first_child : nullptr);
  DebugPortLine("setup: fan tuning page shown");
}

void LeaveFanTuningPage(ItemDescriptor*) {
  if (Pages.return_page == nullptr) return;
  RefreshItemTexts(Pages.return_page);
  ShowPage(Pages.return_page, Pages.return_focus);
}

void ReleaseFanTuningPage() {
  if (FanTuningRoot != nullptr) {
    FreeStaticChildren(FindItemById(FanTuningRoot, FanItem::kFanList));
    FreeStaticChildren(FindItemById(FanTuningRoot, FanItem::kChartArea));
    DetachItemWidgets(FanTuningRoot);
    ReleaseItemTree(FanTuningRoot);
  }
  FreePoolBlock(FanTuning.nodes);
  FanTuning = {};
  FanTuningRoot = nullptr;
}

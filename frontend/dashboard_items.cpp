// The dashboard's rows, the information strings they show, and the build of
// its tree, fan lines included.
#include <array>

#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/boot_menu.h"
#include "frontend/dashboard.h"
#include "frontend/dashboard_parts.h"
#include "frontend/dialogs/date_time_dialog.h"
#include "frontend/exit_actions.h"
#include "frontend/fan_tuning.h"
#include "frontend/function_keys.h"
#include "frontend/session.h"
#include "frontend/static_nodes.h"
#include "frontend/system_info.h"
#include "platform/owned.h"

constinit ItemNode* DashboardRoot = nullptr;

namespace {

using Type = WidgetType;
constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kOrderValue = static_cast<uint32_t>(BindingKind::kOptionList);

constexpr uint32_t kRootRow = 0xB000, kHeaderRow = 0xB008, kLogoRow = 0xB004, kInfoRow = 0xB01A, kInfoBlockRow = 0xB01B,
                   kTemperatureRow = 0xB021, kVoltageRow = 0xB025, kMemoryRow = 0xB02B, kDramRow = 0xB02C,
                   kSataRow = 0xB03C, kSataListRow = 0xB03D, kFanRow = 0xB049, kFanListRow = 0xB04B,
                   kFanStackRow = 0xB04C, kRightRow = 0xB056, kTuningRow = 0xB058, kBootPanelRow = 0xB06C,
                   kBootMenuRow = 0xB071, kBottomRow = 0xB086;
constexpr uint32_t kHistoryRow = 0xB023, kFanButtonRow = 0xB054, kPreviousRow = 0xB06E, kNextRow = 0xB06F,
                   kSwitchAllRow = 0xB073, kBootListRow = 0xB074, kBootMenuButtonRow = 0xB077, kDefaultRow = 0xB07A,
                   kSaveRow = 0xB07B, kAdvancedRow = 0xB07C, kClockRow = 0xB00A;

void RunDefaults(ItemDescriptor*) { LoadOptimizedDefaultsKey(); }
void RunSave(ItemDescriptor*) { ReviewChangesOnSave(); }
void RunAdvanced(ItemDescriptor*) { ToggleDashboardMode(); }
void OpenFanTuning(ItemDescriptor* descriptor) { OpenFanTuningPage(descriptor); }
// The container needs a handler to report its reorders; the order is kept
// by the event that carries it.
void KeepOrder(ItemDescriptor*) {}

#define NORV_LABEL(parent, row, item, id) {nullptr, id, kTextValue, Type::kTextLabel, parent, row, item}

// The eight memory slots and the four SATA ports share their item ids.
constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, Type::kPageContainer, 0, kRootRow, DashboardItem::kRoot},
    {nullptr, 0, 0, Type::kImageButton, kRootRow, 0xB002, 0xB802},
    {nullptr, 0, 0, Type::kPageContainer, kRootRow, kHeaderRow, 0xB808},
    NORV_LABEL(kHeaderRow, kLogoRow, 0xB804, DashString::kBrand),
    NORV_LABEL(kHeaderRow, 0xB005, 0xB805, DashString::kTitle),
    {OpenDateTimeDialog, 0, 0, Type::kClockDisplay, kHeaderRow, kClockRow, 0xB80A},
    {nullptr, 0, 0, Type::kPageContainer, kRootRow, kInfoRow, 0xB81A},
    {nullptr, 0, 0, Type::kStackContainer, kInfoRow, kInfoBlockRow, 0xB81B},
    NORV_LABEL(kInfoBlockRow, 0xB01C, 0xB81C, DashString::kInformation),
    NORV_LABEL(kInfoBlockRow, 0xB01D, 0xB81D, DashString::kModel),
    NORV_LABEL(kInfoBlockRow, 0xB01E, 0xB81E, DashString::kProcessor),
    NORV_LABEL(kInfoBlockRow, 0xB01F, 0xB81F, DashString::kSpeedLine),
    NORV_LABEL(kInfoBlockRow, 0xB020, 0xB820, DashString::kMemoryLine),
    {nullptr, 0, 0, Type::kPageContainer, kInfoRow, kTemperatureRow, DashboardItem::kTemperatureBlock},
    NORV_LABEL(kTemperatureRow, 0xB022, 0xB822, DashString::kCpuTemperature),
    {nullptr, 0, 0, Type::kCurvePreview, kTemperatureRow, kHistoryRow, DashboardItem::kHistory},
    NORV_LABEL(kTemperatureRow, 0xB024, DashboardItem::kCpuTemperature, DashString::kCpuTemperatureValue),
    {nullptr, 0, 0, Type::kPageContainer, kInfoRow, kVoltageRow, DashboardItem::kVoltageBlock},
    NORV_LABEL(kVoltageRow, 0xB027, 0xB827, DashString::kCoreVoltage),
    NORV_LABEL(kVoltageRow, 0xB028, 0xB828, DashString::kCoreVoltageValue),
    NORV_LABEL(kVoltageRow, 0xB029, 0xB829, DashString::kBoardTemperature),
    NORV_LABEL(kVoltageRow, 0xB02A, 0xB82A, DashString::kBoardTemperatureValue),
    {nullptr, 0, 0, Type::kPageContainer, kRootRow, kMemoryRow, 0xB82B},
    {nullptr, 0, 0, Type::kStackContainer, kMemoryRow, kDramRow, 0xB82C},
    NORV_LABEL(kDramRow, 0xB02D, 0xB82D, DashString::kDramStatus),
    NORV_LABEL(kDramRow, 0xB02E, 0xB82E, DashString::kDimmLine + 0),
    NORV_LABEL(kDramRow, 0xB02F, 0xB82E, DashString::kDimmLine + 2),
    NORV_LABEL(kDramRow, 0xB030, 0xB82E, DashString::kDimmLine + 4),
    NORV_LABEL(kDramRow, 0xB031, 0xB82E, DashString::kDimmLine + 6),
    NORV_LABEL(kDramRow, 0xB032, 0xB82E, DashString::kDimmLine + 8),
    NORV_LABEL(kDramRow, 0xB033, 0xB82E, DashString::kDimmLine + 10),
    NORV_LABEL(kDramRow, 0xB034, 0xB82E, DashString::kDimmLine + 12),
    NORV_LABEL(kDramRow, 0xB035, 0xB82E, DashString::kDimmLine + 14),
    {nullptr, 0, 0, Type::kPageContainer, kMemoryRow, kSataRow, 0xB83C},
    NORV_LABEL(kSataRow, 0xB03E, 0xB83E, DashString::kSataInformation),
    {nullptr, 0, 0, Type::kStackContainer, kSataRow, kSataListRow, 0xB83D},
    NORV_LABEL(kSataListRow, 0xB03F, 0xB83F, DashString::kSataLine + 0),
    NORV_LABEL(kSataListRow, 0xB040, 0xB83F, DashString::kSataLine + 2),
    NORV_LABEL(kSataListRow, 0xB041, 0xB83F, DashString::kSataLine + 4),
    NORV_LABEL(kSataListRow, 0xB042, 0xB83F, DashString::kSataLine + 6),
    {nullptr, 0, 0, Type::kPageContainer, kRootRow, kFanRow, 0xB849},
    NORV_LABEL(kFanRow, 0xB04A, 0xB84A, DashString::kFanProfile),
    {nullptr, 0, 0, Type::kPageContainer, kFanRow, kFanListRow, 0xB84B},
    {nullptr, 0, 0, Type::kStackContainer, kFanListRow, kFanStackRow, DashboardItem::kFanStack},
    NORV_LABEL(kFanRow, 0xB051, 0xB851, DashString::kCpuFanCurve),
    {nullptr, 0, 0, Type::kCurvePreview, kFanRow, 0xB053, DashboardItem::kFanPreview},
    {OpenFanTuning, DashString::kFanTuning, kTextValue, Type::kItemButton, kFanRow, kFanButtonRow,
     DashboardItem::kFanTuningButton},
    {nullptr, 0, 0, Type::kPageContainer, kRootRow, kRightRow, 0xB856},
    {nullptr, 0, 0, Type::kPageContainer, kRightRow, kTuningRow, DashboardItem::kTuningPanel},
    NORV_LABEL(kTuningRow, 0xB059, 0xB859, DashString::kTuning),
    NORV_LABEL(kTuningRow, 0xB05A, 0xB85A, DashString::kTuningHelp),
    {nullptr, 0, kTextValue, Type::kTextLabel, kTuningRow, 0xB069, DashboardItem::kTuningLabel},
    {PreviousTuningChoice, DashString::kPrevious, kTextValue, Type::kItemButton, kTuningRow, kPreviousRow,
     DashboardItem::kPreviousChoice},
    {NextTuningChoice, DashString::kNext, kTextValue, Type::kItemButton, kTuningRow, kNextRow,
     DashboardItem::kNextChoice},
    {nullptr, 0, 0, Type::kPageContainer, kRightRow, kBootPanelRow, DashboardItem::kBootPanel},
    NORV_LABEL(kBootPanelRow, 0xB06D, 0xB86D, DashString::kBootPriority),
    NORV_LABEL(kBootPanelRow, 0xB072, 0xB86E, DashString::kBootPriorityHelp),
    {ToggleBootPriorityExpanded, DashString::kSwitchAll, kTextValue, Type::kItemButton, kBootPanelRow, kSwitchAllRow,
     DashboardItem::kSwitchAll},
    {KeepOrder, 0, kOrderValue, Type::kScrollFlowContainer, kBootPanelRow, kBootListRow, DashboardItem::kBootList},
    {nullptr, 0, 0, Type::kPageContainer, kRightRow, kBootMenuRow, 0xB871},
    {OpenBootMenu, DashString::kBootMenu, kTextValue, Type::kItemButton, kBootMenuRow, kBootMenuButtonRow,
     DashboardItem::kBootMenuButton},
    {nullptr, 0, 0, Type::kPageContainer, kRootRow, kBottomRow, 0xB886},
    NORV_LABEL(kBottomRow, 0xB00B, 0xB80B, DashString::kKeys),
    {RunDefaults, DashString::kDefault, kTextValue, Type::kItemButton, kBottomRow, kDefaultRow, 0xB888},
    {RunSave, DashString::kSaveAndExit, kTextValue, Type::kItemButton, kBottomRow, kSaveRow, 0xB889},
    {RunAdvanced, DashString::kAdvancedMode, kTextValue, Type::kItemButton, kBottomRow, kAdvancedRow,
     DashboardItem::kAdvancedButton},
};
#undef NORV_LABEL

constexpr RowKind kKinds[] = {
    {kRootRow, DashboardKind::kRoot},
    {kHistoryRow, DashboardKind::kHistory},
    {kClockRow, DashboardKind::kButton},
    {kSwitchAllRow, DashboardKind::kButton},
    {kBootMenuButtonRow, DashboardKind::kButton},
    {kDefaultRow, DashboardKind::kButton},
    {kSaveRow, DashboardKind::kButton},
    {kAdvancedRow, DashboardKind::kButton},
    {kFanButtonRow, DashboardKind::kHintButton},
    {kPreviousRow, DashboardKind::kButton},
    {kNextRow, DashboardKind::kButton},
    {kBootListRow, 0x10053},
};

// The SATA lines are left out where "Setup" says the board has no ports.
constexpr UINTN kNoSataByte = 249;

constinit ItemNode* DashboardNodes = nullptr;

constexpr UINTN kMaxFanLines = 2;

void SetText(EFI_STRING_ID id, const CHAR16* text) {
  if (text != nullptr) SetHiiStringPrintf(EngineHiiHandle, id, u"%s", text);
}

void FillItemString(INT32 item, EFI_STRING_ID id, EFI_STRING_ID prefix) {
  CHAR16* text = nullptr;
  UINT64 raw = 0;
  IgnoreStatus(FormatSystemInfoItem(item, &text, &raw));
  PoolPtr<CHAR16> owned(text);
  if (!owned) return;
  if (prefix == 0) {
    SetText(id, owned.Get());
    return;
  }
  PoolPtr<CHAR16> head(GetHiiString(EngineHiiHandle, prefix, nullptr));
  SetHiiStringPrintf(EngineHiiHandle, id, u"%s%s", head ? head.Get() : u"", owned.Get());
}

void FillInformationStrings() {
  FillItemString(0, DashString::kModel, 0);
  FillItemString(1, DashString::kProcessor, 0);
  FillItemString(2, DashString::kSpeedLine, DashString::kSpeedPrefix);
  FillItemString(8, DashString::kMemoryLine, DashString::kMemoryPrefix);
  for (UINTN i = 0; i < BoardCallbacks.DimmCount && i < kDimmLines; ++i) {
    CHAR16* line = nullptr;
    BoardCallbacks.FormatDimmLine(static_cast<UINT8>(i), &line);
    PoolPtr<CHAR16> owned(line);
    SetText(static_cast<EFI_STRING_ID>(DashString::kDimmLine + 2 * i), owned.Get());
  }
  for (UINTN i = 0; i < BoardCallbacks.SataPortCount && i < kSataLines; ++i) {
    const CHAR16* line = nullptr;
    BoardCallbacks.GetSataPortLine(static_cast<UINT8>(i), &line);
    SetText(static_cast<EFI_STRING_ID>(DashString::kSataLine + 2 * i), line);
  }
}

bool SataPortsHidden() {
  UINT8 flag = 0;
  IgnoreStatus(GetVariableBytes(IndexOf(VariableIndex::Setup), kNoSataByte, 1, &flag, false));
  return flag == 1;
}

// A copy of the table without the rows that this board leaves out.
std::array<ItemTableRow, std::size(kRows)> ChosenRows(UINTN* count) {
  std::array<ItemTableRow, std::size(kRows)> rows{};
  UINTN used = 0;
  const bool no_logo = GraphicalSession.logo_row_hidden != 0;
  const bool no_sata = SataPortsHidden();
  for (const ItemTableRow& row : kRows) {
    if (no_logo && row.row == kLogoRow) continue;
    if (no_sata && row.parent_row == kSataListRow) continue;
    rows[used++] = row;
  }
  *count = used;
  return rows;
}

// A fan line: a spinner, the fan's name and its speed.
ItemNode* NewFanLine(const DashboardReadout& readout) {
  ItemNode* line = NewStaticNode(Type::kPageContainer, DashboardItem::kFanLine, ItemKind::kPlain, 0);
  if (line == nullptr) return nullptr;
  ItemNode* parts[] = {
      NewStaticNode(Type::kBusySpinner, DashboardItem::kFanSpinner, ItemKind::kPlain, 0),
      NewStaticNode(Type::kTextLabel, 0xB84F, DashboardKind::kText, readout.label),
      NewStaticNode(Type::kTextLabel, DashboardItem::kFanValue, DashboardKind::kText, readout.value),
  };
  for (ItemNode* part : parts) {
    if (part != nullptr) AppendChildItem(line, part);
  }
  return line;
}

void BuildDashboardFanRows(ItemNode* stack) {
  if (stack == nullptr) return;
  const UINTN count = BoardCallbacks.DashboardFanCount < kMaxFanLines ? BoardCallbacks.DashboardFanCount : kMaxFanLines;
  for (UINTN i = 0; i < count; ++i) {
    ItemNode* line = NewFanLine(kDashboardReadouts[i]);
    if (line == nullptr) break;
    AppendChildItem(stack, line);
  }
  ApplyStyleRecursive(stack, DashboardStyles());
}

void BuildDashboardItems() {
  UINTN count = 0;
  const std::array<ItemTableRow, std::size(kRows)> rows = ChosenRows(&count);
  const std::span<const ItemTableRow> chosen(rows.data(), count);
  DashboardNodes = BuildTableTree(chosen, kKinds, nullptr);
  DashboardRoot = TableTreeRoot(DashboardNodes, chosen);
  if (DashboardRoot == nullptr) return;
  DashboardRoot->interactive = 1;
  ApplyStyleRecursive(DashboardRoot, DashboardStyles());
  AttachPreviewRecords(DashboardRoot);
}

}  // namespace

void InitDashboard() {
  if (DashboardRoot != nullptr) return;
  FillInformationStrings();
  CheckOcSettingsChanged();
  (void)ReadTuningChoice();
  BuildDashboardItems();
  BuildDashboardFanRows(FindDashboardItem(DashboardItem::kFanStack));
}

void ReleaseDashboard() {
  DropDashboardBootOrder();
  if (DashboardRoot != nullptr) {
    ReleaseBootPriorityEntries();
    FreeStaticChildren(FindDashboardItem(DashboardItem::kFanStack));
    DetachItemWidgets(DashboardRoot);
    ReleaseItemTree(DashboardRoot);
  }
  FreePoolBlock(DashboardNodes);
  DashboardNodes = nullptr;
  DashboardRoot = nullptr;
  ForgetDashboardState();
}

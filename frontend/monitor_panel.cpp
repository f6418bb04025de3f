// The hardware monitor's sections and the rotation that rewrites one
// readout a tick.
#include "frontend/monitor_panel.h"

#include <span>

#include "engine/engine.h"
#include "engine/strings.h"
#include "frontend/advanced_frame.h"
#include "frontend/frame_styles.h"
#include "frontend/page_display.h"
#include "frontend/style_table.h"
#include "frontend/system_info.h"
#include "gui/application.h"
#include "platform/board/pointer.h"
#include "platform/owned.h"

constinit MonitorPanelState MonitorPanel;

namespace {

constexpr uint32_t kHolderItem = 0x7822;
constexpr uint32_t kHolderKind = 0x10019;
constexpr uint32_t kLabelKind = 0x10013;
constexpr uint32_t kTitleRowItem = 0x7824, kTitleItem = 0x7827, kRowItem = 0x7828, kLastOddRowItem = 0x7829,
                   kNameItem = 0x782A, kLastOddNameItem = 0x782B, kValueItem = 0x782C, kLastOddValueItem = 0x782D,
                   kSeparatorItem = 0x782E;
constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kTextBinding = static_cast<uint32_t>(BindingKind::kTextLength);

struct PanelRow {
  UINT32 readout;
  EFI_STRING_ID name;
  EFI_STRING_ID value;
};

struct PanelSection {
  EFI_STRING_ID title;
  std::span<const PanelRow> rows;
  UINT64 count;  // how many of the rows the board shows
};

constexpr PanelRow kProcessorRows[] = {{2, 208, 209}, {6, 210, 211}, {3, 212, 213}, {5, 216, 217}, {4, 214, 215}};
constexpr PanelRow kMemoryRows[] = {{9, 219, 220}, {10, 221, 223}, {12, 225, 226}};
constexpr PanelRow kVoltageRows[] = {{15, 228, 229}, {14, 230, 231}, {13, 232, 233}};

// The order in which ticks rewrite the readouts.
constexpr PanelRow kRotation[] = {{2, 208, 209},  {6, 210, 211},  {3, 212, 213},  {5, 214, 215},
                                  {4, 216, 217},  {9, 219, 220},  {10, 221, 223}, {12, 225, 226},
                                  {15, 228, 229}, {14, 230, 231}, {13, 232, 233}};
constexpr UINT64 kRotationLength = std::size(kRotation);

ItemNode* NewPanelNode(WidgetType type, uint32_t item_id, uint32_t kind, EFI_STRING_ID text) {
  auto node = AllocateZeroed<ItemNode>();
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  auto data = AllocateZeroed<StaticItemData>();
  if (!node || !descriptor || !data) return nullptr;
  data->string_id = text;
  descriptor->origin = ItemOrigin::kStatic;
  descriptor->kind = kind;
  descriptor->data = data.Release();
  node->descriptor = descriptor.Release();
  node->widget_type = type;
  node->item_id = item_id;
  node->refresh = RefreshLevel::kFullUpdate;
  if (type == WidgetType::kTextLabel) {
    node->value_type = kTextValue;
    node->binding_kind = kTextBinding;
  }
  return node.Release();
}

void FreePanelNode(ItemNode* node) {
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) {
    if (HasDescriptor(*child)) FreePoolBlock(child->descriptor->data);
  }
  if (HasDescriptor(*node)) FreePoolBlock(node->descriptor->data);
  FreeItemTree(node);
}

bool AppendTitle(ItemNode* panel, EFI_STRING_ID title) {
  ItemNode* row = NewPanelNode(WidgetType::kStackContainer, kTitleRowItem, ItemKind::kPlain, 0);
  if (row == nullptr) return false;
  AppendChildItem(panel, row);
  ItemNode* label = NewPanelNode(WidgetType::kTextLabel, kTitleItem, kLabelKind, title);
  if (label == nullptr) return false;
  AppendChildItem(row, label);
  return true;
}

// The last row of a section with an odd count has looks of its own, so that
// the two-column grid ends cleanly.
bool AppendRow(ItemNode* panel, const PanelRow& row, bool last_odd) {
  ItemNode* line =
      NewPanelNode(WidgetType::kStackContainer, last_odd ? kLastOddRowItem : kRowItem, ItemKind::kPlain, 0);
  if (line == nullptr) return false;
  AppendChildItem(panel, line);
  ItemNode* name = NewPanelNode(WidgetType::kTextLabel, last_odd ? kLastOddNameItem : kNameItem, kLabelKind, row.name);
  if (name == nullptr) return false;
  AppendChildItem(line, name);
  ItemNode* value =
      NewPanelNode(WidgetType::kTextLabel, last_odd ? kLastOddValueItem : kValueItem, kLabelKind, row.value);
  if (value == nullptr) return false;
  AppendChildItem(line, value);
  return true;
}

bool AppendSeparator(ItemNode* panel) {
  ItemNode* line = NewPanelNode(WidgetType::kImageButton, kSeparatorItem, ItemKind::kPlain, 0);
  if (line == nullptr) return false;
  AppendChildItem(panel, line);
  return true;
}

bool AppendSection(ItemNode* panel, const PanelSection& section) {
  const UINT64 count = std::min<UINT64>(section.count, section.rows.size());
  if (!AppendTitle(panel, section.title)) return false;
  for (UINT64 i = 0; i < count; ++i) {
    if (!AppendRow(panel, section.rows[i], i + 1 == count && count % 2 == 1)) return false;
  }
  return true;
}

bool AppendSections(ItemNode* panel) {
  const PanelSection sections[] = {
      {207, kProcessorRows, BoardCallbacks.ProcessorRows},
      {218, kMemoryRows, BoardCallbacks.MemoryRows},
      {227, kVoltageRows, BoardCallbacks.VoltageRows},
  };
  bool earlier = false;
  for (const PanelSection& section : sections) {
    if (section.count == 0) continue;
    if (earlier && !AppendSeparator(panel)) return false;
    if (!AppendSection(panel, section)) return false;
    earlier = true;
  }
  return true;
}

// The pointer protocol tells when the pointer is at rest; while it moves,
// the frame spends its ticks on the pointer rather than on readouts.
bool PointerMoving() {
  const CPointerDevice* device = GetApplication().pointer_device;
  PLATFORM_POINTER_PROTOCOL* pointer = device != nullptr ? device->protocol : nullptr;
  return pointer != nullptr && pointer->IsIdle != nullptr && pointer->IsIdle(pointer) == 0;
}

void RefreshPanel() {
  ItemNode* holder = AdvancedFrameRoot != nullptr ? FindItemById(AdvancedFrameRoot, kHolderItem) : nullptr;
  if (holder == nullptr) return;
  RefreshItemTexts(holder);
  RaiseRefresh(*holder, RefreshLevel::kFullUpdate);
  RefreshItem(holder);
}

}  // namespace

void BuildMonitorPanel(ItemNode* panel) {
  if (panel == nullptr) return;
  MonitorPanel = {};
  // Without memory the panel keeps what was appended.
  static_cast<void>(AppendSections(panel));
  ApplyStyleRecursive(panel, AdvancedFrameStyles());
}

void ReleaseMonitorPanel(ItemNode* panel) {
  if (panel == nullptr) return;
  // Nodes made from the frame's table carry a row id; the sections' do not.
  for (ItemNode* child = panel->first_child; child != nullptr;) {
    ItemNode* next = child->next;
    if (child->row_id == 0) {
      RemoveChildItem(panel, child);
      FreePanelNode(child);
    }
    child = next;
  }
}

bool IsMonitorHolder(const ItemDescriptor& descriptor) {
  return descriptor.origin == ItemOrigin::kStatic && descriptor.kind == kHolderKind;
}

void UpdateHardwareMonitorPanel(ItemDescriptor*) {
  if (PointerMoving()) return;
  if (MonitorPanel.cursor >= kRotationLength) {
    RefreshPanel();
    MonitorPanel.cursor = 0;
  }
  const PanelRow& row = kRotation[MonitorPanel.cursor];
  CHAR16* text = nullptr;
  if (BoardCallbacks.FormatSystemInfoItem != nullptr) {
    IgnoreStatus(BoardCallbacks.FormatSystemInfoItem(static_cast<INT32>(row.readout), &text, nullptr));
  }
  PoolPtr<CHAR16> owned(text);
  // A readout without text keeps the previous one.
  if (owned) SetHiiStringPrintf(EngineHiiHandle, row.value, u"%s", owned.Get());
  ++MonitorPanel.cursor;
}

// The easy-mode dashboard: one screen with the board, processor and memory,
// live temperatures, voltage and fans, the memory slots and SATA ports, a
// preview of the CPU fan's curve, the tuning choice, the boot priority list
// that the user reorders by dragging, and buttons to the other pages. It is
// built once a session from a static table and shown whenever the user
// switches to easy mode; its page ticks refresh the readouts. This module
// owns the page's nodes, its boot entries and the dragged boot order.
#pragma once

#include <cstdint>
#include <span>

#include "frontend/item_tree.h"
#include "gui/containers/reorderable_list.h"

// The dashboard's root once built, or null.
extern constinit ItemNode* DashboardRoot;

namespace DashboardKind {
inline constexpr uint32_t kRoot = 0x1001A;
inline constexpr uint32_t kHistory = 0x10019;
inline constexpr uint32_t kButton = 0x10015;
inline constexpr uint32_t kArrow = 0x10026;
inline constexpr uint32_t kHintButton = 0x10028;
inline constexpr uint32_t kText = 0x10013;
}  // namespace DashboardKind

// Item ids that the refresh and the tests reach.
namespace DashboardItem {
inline constexpr uint32_t kRoot = 0xB800;
inline constexpr uint32_t kHistory = 0xB823;
inline constexpr uint32_t kCpuTemperature = 0xB824;
inline constexpr uint32_t kTemperatureBlock = 0xB821;
inline constexpr uint32_t kVoltageBlock = 0xB825;
inline constexpr uint32_t kFanStack = 0xB84C;
inline constexpr uint32_t kFanLine = 0xB84D;
inline constexpr uint32_t kFanSpinner = 0xB84E;
inline constexpr uint32_t kFanValue = 0xB850;
inline constexpr uint32_t kFanPreview = 0xB853;
inline constexpr uint32_t kFanTuningButton = 0xB854;
inline constexpr uint32_t kTuningPanel = 0xB858;
inline constexpr uint32_t kTuningLabel = 0xB869;
inline constexpr uint32_t kPreviousChoice = 0xB86A;
inline constexpr uint32_t kNextChoice = 0xB86B;
inline constexpr uint32_t kBootPanel = 0xB86C;
inline constexpr uint32_t kSwitchAll = 0xB86F;
inline constexpr uint32_t kBootList = 0xB870;
inline constexpr uint32_t kFirstBootEntry = 0xB87C;
inline constexpr uint32_t kBootMenuButton = 0xB873;
inline constexpr uint32_t kAdvancedButton = 0xB88A;
}  // namespace DashboardItem

// The session's first entry: fills the information strings and builds the
// page. Nothing when it is built already.
void InitDashboard();
// Frees the page, its entries and the dragged order at the session's end.
void ReleaseDashboard();
// "Setup" asks for the dashboard as the first page.
bool DashboardFirst();
// Puts the dashboard on screen with a fresh boot list and readouts.
void ShowDashboard();
// "Advanced Mode(F7)" and F7 on the dashboard.
void LeaveDashboardToAdvanced();
// F7: from the advanced frame to the dashboard and back.
void ToggleDashboardMode();

// A save takes the dashboard's tuning choice and dragged boot order when
// the dashboard is the page that the save returns to.
void CommitDashboardEdits();

// The boot priority list. Rows carry their own option numbers; the
// reported order of the shown rows is merged into "BootOrder", where the
// entries that have no row keep their places.
void BuildBootPriorityList();
// The list's report of a new order of its rows; false when it is not a
// reorder of the rows shown.
bool StoreDashboardDraggedOrder(std::span<const uint8_t> order);
// Writes the dragged order into the "BootOrder" cache, once: the order is
// dropped afterwards, so that a later save cannot put it back.
void StoreDashboardBootOrder();
// Forgets the dragged order (the edits were discarded).
void DropDashboardBootOrder();
// The variable cache of the store of that name and GUID; EFI_NOT_FOUND
// when the variable table has none.
EFI_STATUS FindVariableCacheEntry(const CHAR16* name, const EFI_GUID& guid, UINT8** buffer, UINTN* size);
// What the list's container shows: the rows' option numbers in row order.
ItemIdList DashboardBootListValue();
bool IsDashboardBootList(const ItemDescriptor& descriptor);

// A page tick of the root or the temperature history.
void OnDashboardTimer(ItemDescriptor* descriptor);
bool IsDashboardTick(const ItemDescriptor& descriptor);
// The spinners run while the fans turn and the dashboard is shown.
void UpdateFanSpinners(bool run);
// The CPU fan's curve in the preview, from the fan model's live record.
void InitDashboardFanPreview();
void RefreshDashboardFanPreview();

// The tuning panel: the current choice's name and colour.
void UpdateTuningPanel();
UINT8 ReadTuningChoice();
void NextTuningChoice(ItemDescriptor* descriptor);
void PreviousTuningChoice(ItemDescriptor* descriptor);
// The choice shown now; it is committed on leaving and saving.
UINT8 DashboardTuningChoice();
// "Switch all": the boot list takes the tuning panel's room, or gives it back.
void ToggleBootPriorityExpanded(ItemDescriptor* descriptor);

// The dashboard's item of that id, or null while there is no dashboard.
inline ItemNode* FindDashboardItem(uint32_t item_id) {
  return DashboardRoot != nullptr ? FindItemById(DashboardRoot, item_id) : nullptr;
}

#include "frontend/function_keys.h"

#include "boot/post_keys.h"
#include "frontend/advanced_frame.h"
#include "frontend/boot_menu.h"
#include "frontend/change_review.h"
#include "frontend/confirm_box.h"
#include "frontend/dashboard.h"
#include "frontend/exit_actions.h"
#include "frontend/fan_tuning.h"
#include "frontend/favourites.h"
#include "frontend/page_display.h"
#include "frontend/screen_capture.h"

namespace {

namespace Scan {
constexpr UINT16 kF1 = 0x0B, kF2 = 0x0C, kF3 = 0x0D, kF5 = 0x0F, kF6 = 0x10, kF7 = 0x11, kF8 = 0x12, kF10 = 0x14,
                 kF11 = 0x15, kF12 = 0x16, kEsc = 0x17;
}

// The key list of the text setup serves the graphical one too.
constexpr ConfirmBoxText kGeneralHelp{0x1A, 0x1B};

void Nothing() {}

constexpr FunctionKeyRow Row(UINT16 scan, void (*handler)(), UINT64 flag) { return {{scan, 0}, 0, handler, flag}; }

constexpr FunctionKeyRow kFunctionKeys[] = {
    Row(Scan::kF3, OpenFavouritesKey, 0),
    Row(Scan::kF7, ToggleDashboardMode, 0),
    Row(Scan::kF8, OpenBootMenuKey, 0),
    Row(Scan::kF12, CaptureScreenToUsb, 0),
    Row(Scan::kF6, OpenFanTuningKey, 0),
    Row(Scan::kF10, ReviewChangesOnSave, 0),
    Row(Scan::kF2, LoadPreviousValuesKey, 1),
    Row(Scan::kF5, LoadOptimizedDefaultsKey, 1),
    Row(Scan::kF1, ShowGeneralHelp, 1),
    Row(Scan::kEsc, HandleEscapeKey, 0),
    Row(Scan::kF11, Nothing, 0),
};

bool OnAdvancedFrame() { return Pages.current != nullptr && Pages.current == AdvancedFrameRoot; }
bool OnDashboard() { return Pages.current != nullptr && Pages.current == DashboardRoot; }

}  // namespace

std::span<const FunctionKeyRow> FunctionKeyTable() { return kFunctionKeys; }

bool DispatchFunctionKey(const KeyEventRecord& key) {
  const EFI_INPUT_KEY& pressed = key.KeyData.Key;
  bool matched = false;
  for (const FunctionKeyRow& row : kFunctionKeys) {
    if (row.Key.ScanCode != pressed.ScanCode || row.Key.UnicodeChar != pressed.UnicodeChar) continue;
    if (!KeyDataMatches(key.KeyData.KeyState.KeyShiftState, row.ShiftState)) continue;
    row.Handler();
    matched = true;
  }
  return matched;
}

void HandleEscapeKey() {
  if (OnAdvancedFrame()) {
    ShowConfirmBox(ConfirmBoxes::kExitWithoutSaving, ConfirmAction::kLeaveWithoutSaving);
    return;
  }
  ShowPage(Pages.return_page, Pages.return_focus);
}

void ReviewChangesOnSave() {
  StoreDashboardBootOrder();
  if (OnAdvancedFrame() || OnDashboard()) ShowChangeReviewPage();
}

void LoadPreviousValuesKey() {
  if (OnAdvancedFrame()) ConfirmLoadPreviousValues();
}

void LoadOptimizedDefaultsKey() {
  if (OnAdvancedFrame() || OnDashboard()) ConfirmLoadOptimizedDefaults();
}

void ShowGeneralHelp() {
  if (OnAdvancedFrame()) ShowConfirmBox(kGeneralHelp, ConfirmAction::kReturn);
}

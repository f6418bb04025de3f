// The special controls of the text-mode browser: questions whose condition
// compares a variable of the setup data's special rows. Choosing one boots
// a boot-list entry, runs a setup action, selects a legacy group, a drive or
// a driver, or launches a file that the row names.
#include "boot/drive_security.h"
#include "boot/driver_health.h"
#include "boot/frontend_upcalls.h"
#include "boot/launch.h"
#include "boot/legacy_order.h"
#include "boot/post_state.h"
#include "engine/config_calls.h"
#include "engine/control_callbacks.h"
#include "engine/ifr_conditions.h"
#include "engine/ifr_records.h"
#include "engine/memory.h"
#include "engine/setup_actions.h"
#include "engine/setup_data.h"
#include "engine/variables.h"
#include "textui/browser/browser.h"
#include "textui/browser/browser_strings.h"
#include "textui/browser/frames.h"
#include "textui/post_dialogs.h"
#include "textui/screen.h"

namespace {

// Where a special row keeps what the browser reads: the flags and the kind
// lie where a variable record keeps its attributes and varstore id; a row
// that names files keeps their paths where a record keeps its name.
constexpr UINTN kRowFlagsOffset = offsetof(VariableRecord, Attributes);
constexpr UINTN kRowKindOffset = offsetof(VariableRecord, VarStoreId);
constexpr UINTN kRowPathsOffset = offsetof(VariableRecord, Name);
constexpr UINTN kRowPathChars = kVariableNameChars;

constexpr UINT32 kRowSpecial = 1u << 0;
constexpr UINT32 kRowLaunchesFirmwareFile = 1u << 1;
constexpr UINT32 kRowLaunchesPaths = 1u << 2;

enum class SpecialKind : UINT32 {
  BootEntry = 1,
  SetupAction = 2,
  DriverCallback = 3,
  LegacyGroup = 7,
  Drive = 8,
  DriverHealthList = 16,
  DriverHealthItem = 17,
};

constexpr UINT32 kLegacyCountVariable = 15;
constexpr EFI_STRING_ID kSecureBootNotice = 0x49;
constexpr UINT8 kOkBox = 1;

UINT32 RowWord(const UINT8* row, UINTN offset) {
  UINT32 word = 0;
  __builtin_memcpy(&word, row + offset, sizeof(word));
  return word;
}

// A pending reset wins over a launch: the changes are saved and the machine
// restarts instead. The result goes to the application's exit request.
bool SaveAndResetFirst() {
  if (Changes.ResetNeededFlag == 0) return false;
  const bool saved = SaveChangesAndResetAction();
  if (ActiveApplication != nullptr) ActiveApplication->ExitRequested = saved ? 1 : 0;
  return true;
}

void BootEntry(UINT16 index) {
  if (SaveAndResetFirst() || PostFlow.SetupOnly != 0) return;
  if (ActiveApplication != nullptr) ActiveApplication->RedrawNeeded = 1;
  ClearTextScreen(ConsoleReset::First);
  IgnoreStatus(BootListEntryByIndex(index, false));
  SetTextLayoutForScreen();
}

void ShowDriveState(UINT16 index) {
  if (VariableCache == nullptr || kDriveSecurityVariableIndex >= VariableCount()) return;
  IdeSecDevRecord record{};
  if (EFI_ERROR(GetVariableBytes(kDriveSecurityVariableIndex, 0, sizeof(record), &record, false))) return;
  FillHddSecurityState(record, index);
  IgnoreStatus(SetVariableBytes(kDriveSecurityVariableIndex, 0, sizeof(record), &record));
}

bool RunSpecialKind(ControlRecord& control, UINT16 value, const UINT8* row) {
  switch (static_cast<SpecialKind>(RowWord(row, kRowKindOffset))) {
    case SpecialKind::BootEntry:
      BootEntry(value);
      return true;
    case SpecialKind::SetupAction:
      static_cast<void>(RunExitAction(value));
      return true;
    case SpecialKind::DriverCallback:
      // The compared value names the question that changed; the driver
      // gets the row's address as the value, which identifies the row.
      IgnoreStatus(CallConfigAccessChanged(reinterpret_cast<EFI_HII_HANDLE>(control.HiiHandle), value,
                                           reinterpret_cast<UINTN>(row)));
      return false;
    case SpecialKind::LegacyGroup: {
      SelectLegacyGroup(value);
      const BootOptionRecord* option = CurrentGroupOption();
      const UINT16 count = option != nullptr ? option->LegacyDeviceCount : 0;
      IgnoreStatus(SetVariableBytes(kLegacyCountVariable, 0, sizeof(count), &count));
      return false;
    }
    case SpecialKind::Drive:
      ShowDriveState(value);
      return false;
    case SpecialKind::DriverHealthList:
      IgnoreStatus(RefreshDriverHealthList(value));
      return false;
    case SpecialKind::DriverHealthItem:
      ProcessDriverHealthItem(&control, value);
      return false;
  }
  return false;
}

// The row's "|"-separated paths, each tried on every file system until one
// starts; the row's room bounds them.
EFI_STATUS LaunchRowPaths(const UINT8* row) {
  CHAR16 paths[kRowPathChars + 1] = {};
  __builtin_memcpy(paths, row + kRowPathsOffset, kRowPathChars * sizeof(CHAR16));
  EFI_STATUS status = EFI_NOT_FOUND;
  CHAR16* path = paths;
  for (UINTN i = 0; i <= kRowPathChars; ++i) {
    if (paths[i] != u'|' && paths[i] != 0) continue;
    const bool last = paths[i] == 0;
    paths[i] = 0;
    if (*path != 0) {
      status = BootFileFromFileSystems(path);
      if (!EFI_ERROR(status)) return status;
    }
    if (last) break;
    path = paths + i + 1;
  }
  return status;
}

// A row that is not special may name what to launch: a firmware file (the
// row's GUID names it) and file paths. True when it named something.
bool LaunchRowFiles(const UINT8* row, TextScreenBuffer*& saved) {
  const UINT32 flags = RowWord(row, kRowFlagsOffset);
  if ((flags & (kRowLaunchesFirmwareFile | kRowLaunchesPaths)) == 0) return false;
  if (SaveAndResetFirst() || PostFlow.SetupOnly != 0) return true;
  ClearTextScreen(ConsoleReset::First);
  EFI_STATUS status = EFI_NOT_FOUND;
  if ((flags & kRowLaunchesFirmwareFile) != 0) {
    EFI_GUID file;
    __builtin_memcpy(&file, row, sizeof(file));
    status = BootFirmwareVolumeFile(file);
  }
  if (EFI_ERROR(status) && (flags & kRowLaunchesPaths) != 0) status = LaunchRowPaths(row);
  if (EFI_ERROR(status)) {
    RestoreScreenBuffer(saved);
    saved = nullptr;
    static_cast<void>(ShowModalMessageBox(EnginePrompt(kWarningString, kSecureBootNotice), kOkBox));
  }
  return true;
}

}  // namespace

bool HandleSpecialControl(ControlRecord& control) {
  const UINT8* row = nullptr;
  const UINT16 value = GetConditionCompareValue(control, &row);
  if (value == kNoConditionValue || row == nullptr) return false;
  TextScreenBuffer* saved = SaveScreenBuffer();
  bool handled = false;
  if ((RowWord(row, kRowFlagsOffset) & kRowSpecial) != 0) {
    handled = RunSpecialKind(control, value, row);
  } else {
    handled = LaunchRowFiles(row, saved);
  }
  IgnoreStatus(FreePoolAndClear(&saved));
  return handled;
}

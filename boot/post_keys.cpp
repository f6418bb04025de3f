// The POST key poll: Delete, F2 and "." ask for setup, F8 for the boot menu,
// a Key#### key for its option, Tab leaves the logo. Runs from the
// handshake's wait loop and from the POST poll timer.
#include "boot/post_keys.h"

#include <iterator>

#include "boot/bootflow.h"
#include "boot/hot_keys.h"
#include "boot/post_state.h"
#include "build_settings.h"
#include "engine/engine.h"
#include "engine/setup_actions.h"
#include "engine/strings.h"
#include "engine/upcalls.h"
#include "platform/board/post_manager.h"
#include "platform/hardware.h"
#include "textui/action_object.h"
#include "textui/post_dialogs.h"
#include "textui/screen.h"

constinit UINT64 FirstSetupKeyTicks = 0;

namespace {

constexpr EFI_STRING_ID kEnteringBootMenuStringId = 0x17;

struct ModifierPair {
  UINT32 bits;
};
constexpr ModifierPair kModifierPairs[] = {
    {EFI_RIGHT_SHIFT_PRESSED | EFI_LEFT_SHIFT_PRESSED},
    {EFI_RIGHT_CONTROL_PRESSED | EFI_LEFT_CONTROL_PRESSED},
    {EFI_RIGHT_ALT_PRESSED | EFI_LEFT_ALT_PRESSED},
    {EFI_RIGHT_LOGO_PRESSED | EFI_LEFT_LOGO_PRESSED},
};

bool IsEmptyReport(const KeyEventRecord& record) { return IsModifierReport(record); }

// A key, or nothing once the input has none left.
bool ReadOneKey(KEY_CODE_PROTOCOL* keys, KeyEventRecord& record) {
  record = {};
  return !EFI_ERROR(keys->ReadKey(keys, &record)) && !IsEmptyReport(record);
}

bool Unmodified(const EFI_KEY_DATA& key) { return KeyDataMatches(key.KeyState.KeyShiftState, 0); }

void ShowBootMenuMessageOnce() {
  if (PostFlow.BootMenuMessageShown != 0) return;
  PoolPtr<CHAR16> text(GetHiiString(kEngineHiiHandleAlias, kEnteringBootMenuStringId, nullptr));
  if (text) IgnoreStatus(PostManagerServices().ShowPostMessage(text.Get()));
  PostFlow.BootMenuMessageShown = 1;
}

void LeaveQuietBoot() {
  SetQuietBoot(false);
  ClearGraphicsScreen();
  InvalidateBgrt();
  QuietBootExitHook();
  ShowPostTextScreen();
}

void HandlePostKey(const EFI_KEY_DATA& key) {
  const UINT16 scan = key.Key.ScanCode;
  const CHAR16 character = key.Key.UnicodeChar;
  const bool setupKey =
      (character == CHAR_NULL && (scan == SCAN_DELETE || scan == SCAN_F2)) || (character == u'.' && scan == SCAN_NULL);
  if (setupKey && Unmodified(key)) {
    if (kSetupTiming && FirstSetupKeyTicks == 0) FirstSetupKeyTicks = ReadTimeStampCounter();
    PostFlow.EnterSetup = 1;
  } else if (character == CHAR_NULL && scan == SCAN_F8 && Unmodified(key)) {
    ShowBootMenuMessageOnce();
    PostBootFlowCode = kBootFlowBootMenu;
  } else if (const BootHotKeyRecord* row = FindBootHotKey(key)) {
    PostBootFlowCode = kBootFlowHotKey;
    PostFlow.HotKeyOptionNumber = row->OptionNumber;
  } else if (character == CHAR_TAB && scan == SCAN_NULL && QuietBootActive()) {
    LeaveQuietBoot();
  }
}

}  // namespace

bool KeyDataMatches(UINT32 actual, UINT32 wanted) {
  actual &= ~EFI_SHIFT_STATE_VALID;
  wanted &= ~EFI_SHIFT_STATE_VALID;
  if (actual == wanted) return true;
  for (const ModifierPair pair : kModifierPairs) {
    if ((wanted & pair.bits) != pair.bits) continue;
    if ((actual & pair.bits) == 0) return false;
    actual &= ~pair.bits;
    wanted &= ~pair.bits;
  }
  return actual == wanted;
}

void PollPostKeys(UINT64, UINT64) {
  auto* keys = static_cast<KEY_CODE_PROTOCOL*>(nullptr);
  EFI_HANDLE input = SystemTable().ConsoleInHandle;
  if (input == nullptr ||
      EFI_ERROR(BootServices().HandleProtocol(input, &KEY_CODE_PROTOCOL_GUID, reinterpret_cast<void**>(&keys)))) {
    return;
  }
  if (SystemTable().ConIn == nullptr || PostFlow.EnterSetup != 0 || PostBootFlowCode != 0) return;
  KeyEventRecord record{};
  while (ReadOneKey(keys, record)) {
    // Only the first of several queued keys counts: the rest were pressed
    // before anything could answer the first.
    KeyEventRecord queued{};
    while (ReadOneKey(keys, queued)) {
    }
    HandlePostKey(record.KeyData);
  }
}

namespace {

struct KeyActionRow {
  UINT16 scanCode;
  CHAR16 character;
  UINT32 shiftState;
  ControlActionCode action;
};

constexpr UINT32 kEitherShift = EFI_SHIFT_STATE_VALID | EFI_RIGHT_SHIFT_PRESSED | EFI_LEFT_SHIFT_PRESSED;

// In this order: the first row that matches wins.
constexpr KeyActionRow kKeyActionTable[] = {
    {SCAN_NULL, CHAR_CARRIAGE_RETURN, 0, ControlActionCode::Select},
    {SCAN_NULL, CHAR_TAB, 0, ControlActionCode::NextField},
    {SCAN_NULL, CHAR_TAB, kEitherShift, ControlActionCode::PreviousField},
    {SCAN_NULL, CHAR_BACKSPACE, 0, ControlActionCode::Backspace},
    {SCAN_NULL, u'-', 0, ControlActionCode::Minus},
    {SCAN_NULL, u' ', 0, ControlActionCode::Space},
    {SCAN_NULL, u'+', 0, ControlActionCode::Plus},
    {SCAN_LEFT, CHAR_NULL, 0, ControlActionCode::Left},
    {SCAN_RIGHT, CHAR_NULL, 0, ControlActionCode::Right},
    {SCAN_UP, CHAR_NULL, 0, ControlActionCode::Up},
    {SCAN_DOWN, CHAR_NULL, 0, ControlActionCode::Down},
    {SCAN_ESC, CHAR_NULL, 0, ControlActionCode::Abort},
    {SCAN_PAGE_UP, CHAR_NULL, 0, ControlActionCode::PageUp},
    {SCAN_PAGE_DOWN, CHAR_NULL, 0, ControlActionCode::PageDown},
    {SCAN_NULL, u'k', 0, ControlActionCode::KeyK},
    {SCAN_NULL, u'm', 0, ControlActionCode::KeyM},
    {SCAN_HOME, CHAR_NULL, 0, ControlActionCode::Home},
    {SCAN_END, CHAR_NULL, 0, ControlActionCode::End},
};
static_assert(std::size(kKeyActionTable) == 18);

// The pointer's gestures by the kind that the click record carries.
struct ClickActionRow {
  UINT32 kind;
  ControlActionCode action;
};
constexpr ClickActionRow kClickActionTable[] = {
    {1, ControlActionCode::Abort},       {2, ControlActionCode::PointerDismiss}, {4, ControlActionCode::Select},
    {6, ControlActionCode::PointerDrag}, {9, ControlActionCode::PointerRelease},
};

bool IsLetter(CHAR16 c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(CHAR16 c) { return c >= u'0' && c <= u'9'; }

}  // namespace

UINT32 MapClickToAction(const ClickRecord* click) {
  if (click == nullptr) return static_cast<UINT32>(ControlActionCode::None);
  for (const ClickActionRow& row : kClickActionTable) {
    if (row.kind == click->Kind) return static_cast<UINT32>(row.action);
  }
  return static_cast<UINT32>(ControlActionCode::None);
}

void LoadDefaultsForward(void* defaultsCache, void* promptRecord) {
  if (promptRecord != nullptr && ShowModalMessageBox(*static_cast<const MessageBoxPrompt*>(promptRecord),
                                                     static_cast<UINT8>(MessageBoxButtons::YesNo)) != 0) {
    return;
  }
  IgnoreStatus(LoadDefaultsAction(static_cast<const VariableCacheEntry*>(defaultsCache)));
}

UINT32 MapKeyToAction(KeyEventRecord* key) {
  const EFI_KEY_DATA& data = key->KeyData;
  for (const KeyActionRow& row : kKeyActionTable) {
    if (KeyDataMatches(data.KeyState.KeyShiftState, row.shiftState) && data.Key.UnicodeChar == row.character &&
        data.Key.ScanCode == row.scanCode) {
      return static_cast<UINT32>(row.action);
    }
  }
  if (IsLetter(data.Key.UnicodeChar)) return static_cast<UINT32>(ControlActionCode::Letter);
  if (IsDigit(data.Key.UnicodeChar)) return static_cast<UINT32>(ControlActionCode::Digit);
  return static_cast<UINT32>(ControlActionCode::None);
}

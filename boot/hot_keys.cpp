// The boot hot-key table and the Key#### variables that fill it.
#include "boot/hot_keys.h"

#include "boot/bootflow.h"
#include "boot/post_keys.h"
#include "engine/engine.h"

namespace {

constexpr UINTN kKeyOptionHeaderSize = 10;
constexpr UINTN kInputKeySize = 4;
constexpr UINT32 kInputKeyCountShift = 30;
constexpr UINTN kHotKeyGrowth = 10;
constexpr UINT32 kBootOptionSupportKey = 0x00000001;
constexpr UINT32 kBootOptionSupportAttributes = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
// "Key####" and its terminator.
constexpr UINTN kKeyVariableNameSize = 16;
constexpr UINTN kFirstNameBufferSize = 80;

struct ModifierBit {
  UINT32 keyDataBit;
  UINT32 shiftState;
};
constexpr ModifierBit kModifierBits[] = {
    {0x0100, EFI_RIGHT_SHIFT_PRESSED | EFI_LEFT_SHIFT_PRESSED},
    {0x0200, EFI_RIGHT_CONTROL_PRESSED | EFI_LEFT_CONTROL_PRESSED},
    {0x0400, EFI_RIGHT_ALT_PRESSED | EFI_LEFT_ALT_PRESSED},
    {0x0800, EFI_RIGHT_LOGO_PRESSED | EFI_LEFT_LOGO_PRESSED},
    {0x1000, EFI_MENU_KEY_PRESSED},
    {0x2000, EFI_SYS_REQ_PRESSED},
};

struct HotKeyTable {
  PoolPtr<BootHotKeyRecord> rows;
  UINTN count;
  UINTN capacity;
};
[[clang::no_destroy]] constinit HotKeyTable HotKeys{};

bool Reserve(UINTN capacity) {
  void* grown = ReallocateBuffer(HotKeys.rows.Get(), HotKeys.capacity * sizeof(BootHotKeyRecord),
                                 capacity * sizeof(BootHotKeyRecord));
  if (grown == nullptr) return false;
  static_cast<void>(HotKeys.rows.Release());  // the old block went back with the reallocation
  HotKeys.rows.Reset(static_cast<BootHotKeyRecord*>(grown));
  HotKeys.capacity = capacity;
  return true;
}

// The CRC32 of the option's variable data; 0 when it is missing.
UINT32 OptionCrc(UINT16 number) {
  const OptionVariableName name = FormatOptionVariableName(false, number);
  UINTN size = 0;
  PoolPtr<UINT8> data(static_cast<UINT8*>(GetVariableAlloc(name.Text, EFI_GLOBAL_VARIABLE, nullptr, &size)));
  UINT32 crc = 0;
  if (!data || EFI_ERROR(BootServices().CalculateCrc32(data.Get(), size, &crc))) return 0;
  return crc;
}

void SetBootOptionSupport() {
  UINT32 support = 0;
  UINT32 attributes = kBootOptionSupportAttributes;
  UINTN size = sizeof(support);
  if (EFI_ERROR(
          RuntimeServices().GetVariable(u"BootOptionSupport", &EFI_GLOBAL_VARIABLE, &attributes, &size, &support))) {
    attributes = kBootOptionSupportAttributes;
    support = 0;
  }
  support |= kBootOptionSupportKey;
  IgnoreStatus(
      RuntimeServices().SetVariable(u"BootOptionSupport", &EFI_GLOBAL_VARIABLE, attributes, sizeof(support), &support));
}

bool IsKeyVariableName(EFI_UNICODE_COLLATION_PROTOCOL* collation, CHAR16* name, UINTN size) {
  static CHAR16 pattern[] = u"Key[0-9a-f][0-9a-f][0-9a-f][0-9a-f]";
  return size == kKeyVariableNameSize && collation->MetaiMatch(collation, name, pattern);
}

}  // namespace

std::optional<KeyOptionValue> ParseKeyOption(ByteSpan bytes) {
  ByteReader reader(bytes);
  auto keyData = reader.Read<UINT32>();
  auto crc = reader.Read<UINT32>();
  auto option = reader.Read<UINT16>();
  if (!keyData || !crc || !option) return std::nullopt;
  static_assert(kKeyOptionHeaderSize == 10);
  KeyOptionValue value{*keyData, *crc, *option, 0, 0};
  for (UINT32 i = 0; i < (*keyData >> kInputKeyCountShift); ++i) {
    auto scan = reader.Read<UINT16>();
    auto character = reader.Read<UINT16>();
    if (!scan || !character) return std::nullopt;
    value.ScanCodes |= *scan;
    value.Characters |= *character;
  }
  static_assert(kInputKeySize == 2 * sizeof(UINT16));
  return value;
}

UINT32 HotKeyShiftState(UINT32 keyData) {
  UINT32 state = EFI_SHIFT_STATE_VALID;
  for (const ModifierBit& bit : kModifierBits) {
    if ((keyData & bit.keyDataBit) != 0) state |= bit.shiftState;
  }
  return state;
}

std::span<const BootHotKeyRecord> BootHotKeys() { return {HotKeys.rows.Get(), HotKeys.count}; }

const BootHotKeyRecord* FindBootHotKey(const EFI_KEY_DATA& key) {
  for (const BootHotKeyRecord& row : BootHotKeys()) {
    if (row.Character == key.Key.UnicodeChar && row.ScanCode == key.Key.ScanCode &&
        KeyDataMatches(key.KeyState.KeyShiftState, row.ShiftState)) {
      return &row;
    }
  }
  return nullptr;
}

void ClearBootHotKeys() { HotKeys = {}; }

void AddBootHotKey(const CHAR16* keyVariableName) {
  if (HotKeys.count == HotKeys.capacity && !Reserve(HotKeys.capacity + kHotKeyGrowth)) return;
  UINTN size = 0;
  PoolPtr<UINT8> data(static_cast<UINT8*>(GetVariableAlloc(keyVariableName, EFI_GLOBAL_VARIABLE, nullptr, &size)));
  if (!data) return;
  const std::optional<KeyOptionValue> value = ParseKeyOption(ByteSpan(data.Get(), size));
  if (!value) return;
  // A key made for an option that has changed or gone boots nothing.
  const UINT32 crc = OptionCrc(value->BootOption);
  if (crc == 0 || crc != value->BootOptionCrc) return;
  HotKeys.rows.Get()[HotKeys.count++] = {value->ScanCodes, value->Characters, HotKeyShiftState(value->KeyData),
                                         value->BootOption, value->BootOptionCrc};
}

void LoadBootHotKeys() {
  ClearBootHotKeys();
  SetBootOptionSupport();
  EFI_UNICODE_COLLATION_PROTOCOL* collation = nullptr;
  if (EFI_ERROR(LocateUnicodeCollation(&collation))) return;
  UINTN capacity = kFirstNameBufferSize;
  PoolPtr<CHAR16> name(static_cast<CHAR16*>(EngineAllocateZeroPool(capacity)));
  if (!name) return;
  EFI_GUID vendor{};
  for (;;) {
    UINTN size = capacity;
    EFI_STATUS status = RuntimeServices().GetNextVariableName(&size, name.Get(), &vendor);
    if (status == EFI_BUFFER_TOO_SMALL) {
      void* grown = ReallocateBuffer(name.Get(), capacity, size);
      if (grown == nullptr) return;
      static_cast<void>(name.Release());
      name.Reset(static_cast<CHAR16*>(grown));
      capacity = size;
      continue;
    }
    if (EFI_ERROR(status)) break;
    if (IsKeyVariableName(collation, name.Get(), size)) AddBootHotKey(name.Get());
  }
  if (HotKeys.count == 0) {
    ClearBootHotKeys();
  } else if (HotKeys.count < HotKeys.capacity) {
    // A failed shrink keeps the larger table, which serves as well.
    static_cast<void>(Reserve(HotKeys.count));
  }
}

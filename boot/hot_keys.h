// The boot hot keys: one row per Key#### variable whose option still has the
// data the key was made for. The table belongs to this module; the POST key
// poll looks keys up in it, InitBootOptions and the console start fill it.
#pragma once

#include <optional>
#include <span>

#include "platform/board/key_code.h"
#include "platform/bytes.h"

struct BootHotKeyRecord {
  UINT16 ScanCode;
  UINT16 Character;
  UINT32 ShiftState;
  UINT16 OptionNumber;
  UINT32 OptionCrc;
};

// A Key#### value as stored: the key data word, the CRC32 of the option's
// variable, the option number and the keys that must be pressed together.
struct KeyOptionValue {
  UINT32 KeyData;
  UINT32 BootOptionCrc;
  UINT16 BootOption;
  UINT16 ScanCodes;   // the OR of every input key's scan code
  UINT16 Characters;  // the OR of every input key's character
};

// Parses a Key#### value (pure). Nothing when the value is shorter than its
// header or than the input keys that its key data counts.
std::optional<KeyOptionValue> ParseKeyOption(ByteSpan bytes);

// The shift state a row wants, from the key data's modifier bits.
UINT32 HotKeyShiftState(UINT32 keyData);

std::span<const BootHotKeyRecord> BootHotKeys();
// The first row whose key is this one, or NULL.
const BootHotKeyRecord* FindBootHotKey(const EFI_KEY_DATA& key);

// Rebuilds the table from every Key#### variable and announces the hot-key
// support in "BootOptionSupport".
void LoadBootHotKeys();

// The key-code input on the console-in handle: every key of the console
// splitter's extended text input as one 20-byte record with a key number.
// The splitter's handle may get its input only after the consoles are
// connected, so the service watches for it.
#pragma once

#include "board/protocol_watch.h"
#include "platform/board/key_code.h"

// Key numbers: a key with a scan code is kKeyNumberScanBase plus the code; a
// key with a character is that character; a modifier change is 0.
inline constexpr UINT16 kKeyNumberScanBase = 0xF000;

constexpr UINT16 KeyNumberOf(const EFI_KEY_DATA &key) {
  if (key.Key.ScanCode != SCAN_NULL) return static_cast<UINT16>(kKeyNumberScanBase | key.Key.ScanCode);
  return key.Key.UnicodeChar;
}

struct KeyCodeService {
  KEY_CODE_PROTOCOL protocol;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL
  *source;  // borrowed from the console-in handle
  ProtocolWatch watch;
};

// Installs the service on the console-in handle now, or as soon as that
// handle carries the extended text input.
EFI_STATUS InstallKeyCode(KeyCodeService &service);

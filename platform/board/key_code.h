// The board's key-code input: every key of the console-in handle as one
// 20-byte record. The driver opens it on the system table's ConsoleInHandle;
// the reference board installs it there, forwarding the extended text input.
#pragma once

#include "platform/uefi/simple_text_in.h"

inline constexpr EFI_GUID KEY_CODE_PROTOCOL_GUID = {
    0x0ADFB62D, 0xFF74, 0x484C, {0x89, 0x44, 0xF8, 0x5C, 0x4B, 0xEA, 0x87, 0xA8}};

// The record that every key travels in, from the board to the action hooks.
struct KeyEventRecord {
  EFI_KEY_DATA KeyData;  // scan code, character, shift state, toggle state
  UINT16 KeyNumber;      // the board's own number of the physical key
  UINT8 Reserved[6];
};
static_assert(sizeof(KeyEventRecord) == 20);
static_assert(offsetof(KeyEventRecord, KeyData.KeyState.KeyToggleState) == 8);
static_assert(offsetof(KeyEventRecord, KeyNumber) == 12);

// A record with only the exposed bit and no key reports a modifier change.
constexpr bool IsModifierReport(const KeyEventRecord& record) {
  return (record.KeyData.KeyState.KeyToggleState & EFI_KEY_STATE_EXPOSED) != 0 &&
         record.KeyData.Key.ScanCode == SCAN_NULL && record.KeyData.Key.UnicodeChar == CHAR_NULL;
}

struct KEY_CODE_PROTOCOL {
  EFI_STATUS(EFIAPI* Reset)(KEY_CODE_PROTOCOL* self, BOOLEAN extendedVerification);
  // An error status means no key is pending.
  EFI_STATUS(EFIAPI* ReadKey)(KEY_CODE_PROTOCOL* self, KeyEventRecord* record);
  // Signalled while a key is pending.
  EFI_EVENT WaitForKey;
};
static_assert(offsetof(KEY_CODE_PROTOCOL, ReadKey) == 8);
static_assert(offsetof(KEY_CODE_PROTOCOL, WaitForKey) == 16);

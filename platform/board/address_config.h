// The board's address set-up: gives a card a fixed IPv4 station address,
// mask and gateway as texts.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID ADDRESS_CONFIG_PROTOCOL_GUID = {
    0x9E88D0A4, 0xC5AF, 0x49B6, {0x84, 0xD2, 0x6F, 0x0B, 0x38, 0x22, 0x27, 0x8C}};

struct ADDRESS_CONFIG_PROTOCOL {
  // `mode` 1 sets a fixed address; `cards` is a mask of the cards to set,
  // all ones for every card; `dns` is an empty text when none is given.
  EFI_STATUS(EFIAPI* SetAddress)(UINTN mode, UINTN* cards, CHAR16* station, CHAR16* mask, CHAR16* gateway,
                                 BOOLEAN persistent, CHAR16* dns);
};

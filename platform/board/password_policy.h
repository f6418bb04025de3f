// The board's password policy: a record that the board publishes and the
// driver locates once at entry, to decide whether POST asks for the first
// password. Only the two bytes named here are read.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID BOARD_PASSWORD_POLICY_PROTOCOL_GUID = {
    0x0302CB4F, 0xAF05, 0x4A16, {0x99, 0xA9, 0x31, 0xAD, 0xCF, 0x87, 0x08, 0x90}};

struct BOARD_PASSWORD_POLICY {
  UINT8 SkipAtPost;  // 0: POST asks for the first password
  UINT8 Reserved[68];
  UINT8 AlwaysAsk;  // 1: POST asks whatever AskAtPost says
  UINT8 Reserved2[2];
};
static_assert(offsetof(BOARD_PASSWORD_POLICY, AlwaysAsk) == 69);

// The policy that the driver located at entry, or NULL.
extern constinit const BOARD_PASSWORD_POLICY* BoardPasswordPolicy;

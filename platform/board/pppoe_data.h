// The record of a PPPoE session that the update tool's network client
// publishes for the board once PPP is up: the board's IP layer wraps the
// base firmware's IPv4 frames in that session while the valid byte is 1.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID NORV_PPPOE_DATA_GUID = {
    0xA9ED37BF, 0x4A20, 0x469B, {0x86, 0xC2, 0xB9, 0x0F, 0xB6, 0xF3, 0xF7, 0xF4}};

struct NorvPppoeData {
  UINT8 Valid;  // 1 while the link is up, 0 once it is stopped
  UINT8 ClientAddress[6];
  UINT8 ServerAddress[6];
  UINT8 Reserved;
  UINT8 EtherType[2];  // 0x8864, least significant byte first
  UINT8 VersionType;
  UINT8 Code;
  UINT8 SessionId[2];    // network order
  UINT8 PppProtocol[2];  // 0x0021, least significant byte first
};
static_assert(sizeof(NorvPppoeData) == 22);
static_assert(offsetof(NorvPppoeData, SessionId) == 18);

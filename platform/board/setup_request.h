// The board's say in entering setup at POST: a request protocol that the
// board installs with its own flags, and a check protocol that decides
// whether the request counts. The handshake asks both once per POST.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID BOARD_SETUP_REQUEST_PROTOCOL_GUID = {
    0x3EBBF3E6, 0x455B, 0x4526, {0x86, 0x45, 0xAE, 0x5D, 0xF3, 0x27, 0xFB, 0xCD}};
inline constexpr EFI_GUID BOARD_SETUP_REQUEST_CHECK_PROTOCOL_GUID = {
    0xE9B69347, 0x0A01, 0x43BE, {0x99, 0xC1, 0x85, 0xC0, 0xE1, 0x46, 0xD4, 0xE0}};

// The answer of AskUser that means "enter setup" whatever the out byte says.
inline constexpr UINT64 kBoardSetupRequestEnter = 0x88000001;

struct BOARD_SETUP_REQUEST_PROTOCOL {
  UINT8 RequestFlag;
  UINT8 SecondRequestFlag;
  UINT8 Reserved[6];
  EFI_STATUS(EFIAPI* AskUser)(UINT8* enterSetup);
  void* Reserved2[2];
  void(EFIAPI* Prepare)();
};
static_assert(offsetof(BOARD_SETUP_REQUEST_PROTOCOL, AskUser) == 8);
static_assert(offsetof(BOARD_SETUP_REQUEST_PROTOCOL, Prepare) == 32);

struct BOARD_SETUP_REQUEST_CHECK_PROTOCOL {
  EFI_STATUS(EFIAPI* Check)(BOARD_SETUP_REQUEST_PROTOCOL* request);
};

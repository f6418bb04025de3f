// The board's request to start an operating-system loader of a fixed hard
// disk before the boot order, and its note of setup entry.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID BOARD_OS_LOADER_PROTOCOL_GUID = {
    0x473A2909, 0xED0E, 0x4A61, {0x87, 0x92, 0xDC, 0x33, 0x83, 0xC8, 0xC0, 0x1A}};

inline constexpr UINTN kBoardLoaderDirectoryLength = 32;
struct BoardLoaderRequest {
  UINT8 Requested;                                    // 1: start the loader
  CHAR16 Directory[kBoardLoaderDirectoryLength + 1];  // under \EFI, NUL-terminated
};

struct BOARD_OS_LOADER_PROTOCOL {
  void* Unused;
  EFI_STATUS(EFIAPI* NotifySetupEntry)();
  BOOLEAN(EFIAPI* LoaderAllowed)();
  EFI_STATUS(EFIAPI* GetLoaderRequest)(BoardLoaderRequest* request);
};

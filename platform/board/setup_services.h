// The setup services that the driver offers other drivers once the
// graphical setup runs: its variable tables and cache, stores, messages and
// dialogs. The driver installs it; the board's functions find the cached
// variables through it too.
#pragma once

#include "platform/uefi/hii.h"

inline constexpr EFI_GUID SETUP_SERVICES_PROTOCOL_GUID = {
    0x451175CF, 0x377B, 0x4BBC, {0xB0, 0xC3, 0xF5, 0x92, 0xC4, 0x92, 0x08, 0x71}};

struct SetupVariableTables {
  void* VariableCache;
  void* VariableTable;
};

struct SETUP_SERVICES_PROTOCOL {
  EFI_STATUS(EFIAPI* GetVariableTables)(SetupVariableTables* tables);
  EFI_STATUS(EFIAPI* WriteVariableToStore)(UINT32 index, const UINT8* buffer, UINTN size);
  UINT8*(EFIAPI* ReadVariableFromStore)(UINT32 index, UINTN* size);
  UINT8(EFIAPI* DisplayMessageByStringIds)(const void* message, UINT8 boxType);
  // The cache entry of the first variable of that name and GUID: its buffer
  // (owned by the cache) and size; EFI_NOT_FOUND for none.
  EFI_STATUS(EFIAPI* FindVariableCacheByName)(const CHAR16* name, const EFI_GUID* guid, UINT8** buffer, UINTN* size);
  UINT32(EFIAPI* GetEditKeyFlags)();
  UINT64(EFIAPI* Reserved)();
  EFI_STATUS(EFIAPI* DisplayGraphicalDialog)(EFI_HII_HANDLE handle, UINT16 titleId, UINT16 promptId, CHAR16* buffer,
                                             UINTN maximumLength);
  EFI_STATUS(EFIAPI* LaunchOcProfilePage)(void* callback);
  EFI_STATUS(EFIAPI* LoadDefaultsService)();
};

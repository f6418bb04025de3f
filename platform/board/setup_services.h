// The setup engine's services for platform drivers: its variable tables and
// cache, the variables' stores, message and edit boxes, the settings
// profile page and the standard defaults. The driver installs it on its
// image handle when the graphical setup starts.
#pragma once

#include "platform/uefi/hii.h"

inline constexpr EFI_GUID SETUP_SERVICES_PROTOCOL_GUID = {
    0x451175CF, 0x377B, 0x4BBC, {0xB0, 0xC3, 0xF5, 0x92, 0xC4, 0x92, 0x08, 0x71}};

struct VariableCacheEntry;
struct CountedTable;

struct SetupVariableTables {
  VariableCacheEntry* Cache;
  CountedTable* Table;
};

// The message that a driver asks for by string ids; only the three fields
// named here are read.
struct SetupMessageRecord {
  UINT16 Reserved0;
  EFI_STRING_ID TitleId;
  UINT8 Reserved4[4];
  EFI_HII_HANDLE HiiHandle;
  EFI_STRING_ID TextId;
};
static_assert(__builtin_offsetof(SetupMessageRecord, TitleId) == 2);
static_assert(__builtin_offsetof(SetupMessageRecord, HiiHandle) == 8);
static_assert(__builtin_offsetof(SetupMessageRecord, TextId) == 16);

using SetupPageCallback = void*;
// What a settings-profile page's SetupPageCallback is: operation 0 loads
// the `*size` bytes at `*data` (0 loaded, -1 damaged, -2 another platform,
// -3 another processor family); operation 1 points them at the profile to
// save (0 when it did).
using SettingsProfileCallback = INTN(EFIAPI*)(UINTN operation, UINTN* size, void** data);

struct SETUP_SERVICES_PROTOCOL {
  EFI_STATUS(EFIAPI* GetVariableTables)(SetupVariableTables* tables);
  EFI_STATUS(EFIAPI* WriteVariableToStore)(UINT32 index, const UINT8* buffer, UINTN size);
  UINT8*(EFIAPI* ReadVariableFromStore)(UINT32 index, UINTN* size);
  // The box's answer; 255 when it could not be shown.
  UINT8(EFIAPI* DisplayMessageByStringIds)(const SetupMessageRecord* message, UINT8 boxType);
  EFI_STATUS(EFIAPI* FindVariableCacheByName)(const CHAR16* name, const EFI_GUID* guid, UINT8** buffer, UINTN* size);
  UINT8(EFIAPI* GetEditKeyFlags)();
  UINTN(EFIAPI* Reserved6)();
  EFI_STATUS(EFIAPI* DisplayGraphicalDialog)(EFI_HII_HANDLE handle, EFI_STRING_ID titleId, EFI_STRING_ID promptId,
                                             CHAR16* buffer, UINTN maximumLength);
  EFI_STATUS(EFIAPI* LaunchOcProfilePage)(SetupPageCallback callback);
  EFI_STATUS(EFIAPI* LoadDefaultsService)();
};
static_assert(sizeof(SETUP_SERVICES_PROTOCOL) == 10 * sizeof(void*));

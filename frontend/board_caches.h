// The board's variables as the setup edits them: the live cache buffers of
// the engine's variable stores, found by name through the setup services.
// The fan and tuning settings lie under the "Setup" GUID, the overclocking
// settings under their own.
#pragma once

#include <span>

#include "boot/board_variables.h"
#include "platform/uefi/base.h"

inline constexpr EFI_GUID kOverclockSettingsGuid = {
    0xC05FBA7D, 0x7A92, 0x49E0, {0xBC, 0xEE, 0x23, 0x3B, 0x14, 0xDC, 0xA8, 0x03}};

inline constexpr const CHAR16* kSetupVariableName = u"Setup";
inline constexpr const CHAR16* kFanSettingsName = u"Tavo";
inline constexpr const CHAR16* kFanDefaultsName = u"TavoConfig";
inline constexpr const CHAR16* kOverclockSettingsName = u"VARSTORE_OCMR_SETTINGS_NAME";

// True when the setup services are there to ask.
bool BoardCachesReachable();
// The cache buffer of the store, or an empty span when the services or the
// store are missing. Edits go straight into the cache.
std::span<UINT8> FindBoardCache(const CHAR16* name, const EFI_GUID& guid);
// True when the engine has the store, even while its cache is empty (a
// variable that was never stored).
bool BoardCacheExists(const CHAR16* name, const EFI_GUID& guid);

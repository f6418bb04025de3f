// The setup passwords: which are installed, and the access level that the
// prompt at POST or at setup entry finds.
#pragma once

#include "platform/uefi/base.h"

inline constexpr UINT8 kFirstPasswordInstalled = 0x01;
inline constexpr UINT8 kSecondPasswordInstalled = 0x02;
inline constexpr UINT8 kBothPasswordsInstalled = kFirstPasswordInstalled | kSecondPasswordInstalled;

// The installed passwords as bits of the constants above.
UINT8 GetInstalledPasswords();

// The memory's overclocking profiles: which the modules offer, which one is
// chosen, and the chosen one's description, kept inline after the members.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID MEMORY_PROFILE_PROTOCOL_GUID = {
    0x20E28787, 0xDF32, 0x4BDA, {0xB7, 0xE7, 0xCB, 0xBD, 0xA3, 0x37, 0x1E, 0xF8}};

// What Availability answers: bit 0 profile #1, bit 1 profile #2.
enum class MemoryProfiles : UINT8 { kNone = 0, kFirst = 1, kSecond = 2, kBoth = 3 };
// The first byte of the selection record when no profile is chosen.
inline constexpr UINT8 kNoMemoryProfile = 0xFF;
inline constexpr UINTN kMemoryProfileRecordBytes = 16;
inline constexpr UINTN kMemoryProfileDescriptionChars = 64;

struct MEMORY_PROFILE_PROTOCOL {
  MemoryProfiles(EFIAPI* Availability)();
  // The index of the page's option list: a profile, or past them "Disabled".
  EFI_STATUS(EFIAPI* Select)(UINT8 option);
  EFI_STATUS(EFIAPI* GetSelection)(UINT8* record);  // kMemoryProfileRecordBytes
  CHAR16 Description[kMemoryProfileDescriptionChars];
};
static_assert(offsetof(MEMORY_PROFILE_PROTOCOL, Description) == 24);

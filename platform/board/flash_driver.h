// The flash driver that every firmware image carries: the update tool starts
// the one inside a new image and asks it to check and write that image. The
// driver owns the information record and everything it points to.
#pragma once

#include <stddef.h>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID FLASH_DRIVER_PROTOCOL_GUID = {
    0x87D4C966, 0x0B3D, 0x486B, {0x8D, 0x53, 0xE5, 0xD1, 0xC9, 0xD8, 0x2E, 0x40}};

// Called while the driver works, so that the caller can show the counter.
typedef void(EFIAPI* FLASH_PROGRESS_NOTIFY)();

// Packed: every pointer sits at the odd offset that callers read it from.
#pragma pack(push, 1)
struct FLASH_DRIVER_INFO {
  UINT8 Reserved0[25];
  const char* VersionMajor;  // shown first, without a separator
  const char* VersionMinor;
  UINT8 Reserved1[8];
  const char* ReleaseDate;
  UINT8 Reserved2[4];
  UINT32* Flags;  // written by the caller before each call; not interpreted
  // Erase blocks still to write: the whole flash before a run, 0 after it.
  const volatile UINT32* ProgressCounter;
  const char* Model;
  const char* ErrorText;  // the last failure, never null
};
#pragma pack(pop)
static_assert(offsetof(FLASH_DRIVER_INFO, VersionMajor) == 25);
static_assert(offsetof(FLASH_DRIVER_INFO, VersionMinor) == 33);
static_assert(offsetof(FLASH_DRIVER_INFO, ReleaseDate) == 49);
static_assert(offsetof(FLASH_DRIVER_INFO, Flags) == 61);
static_assert(offsetof(FLASH_DRIVER_INFO, ProgressCounter) == 69);
static_assert(offsetof(FLASH_DRIVER_INFO, Model) == 77);
static_assert(offsetof(FLASH_DRIVER_INFO, ErrorText) == 85);

// `image` is the file as read (with or without its capsule header); the
// image gives its own length. `interval` is how many erase blocks pass
// between two progress calls. 0 is success.
typedef UINT32(EFIAPI* FLASH_DRIVER_RUN)(const void* image, FLASH_PROGRESS_NOTIFY progress, UINT32 interval);

struct FLASH_DRIVER_PROTOCOL {
  UINT64 Reserved;
  FLASH_DRIVER_INFO* Info;
  FLASH_DRIVER_RUN FlashImage;
  FLASH_DRIVER_RUN CheckImage;
};
static_assert(offsetof(FLASH_DRIVER_PROTOCOL, Info) == 8);
static_assert(offsetof(FLASH_DRIVER_PROTOCOL, FlashImage) == 16);
static_assert(offsetof(FLASH_DRIVER_PROTOCOL, CheckImage) == 24);

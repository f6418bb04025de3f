// The byte counts of the board's running HTTPS transfer, kept by the
// transport and read by the download's progress box.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID DOWNLOAD_PROGRESS_PROTOCOL_GUID = {
    0x4E9C54B9, 0x7416, 0x48A0, {0xBA, 0x42, 0x2A, 0xD5, 0xE4, 0xC9, 0x7D, 0x50}};

struct DOWNLOAD_PROGRESS_PROTOCOL {
  UINT64 Revision;
  volatile UINT64 TotalSize;     // the announced body length, 0 while unknown
  volatile UINT64 ReceivedSize;  // body bytes received so far
};
static_assert(offsetof(DOWNLOAD_PROGRESS_PROTOCOL, TotalSize) == 8);
static_assert(offsetof(DOWNLOAD_PROGRESS_PROTOCOL, ReceivedSize) == 16);

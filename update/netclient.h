// The network client's records that the update tool shares with it. The HTTP
// instance carries one download from the server to the flash: the archive as
// received, the image unpacked from it, and the parsed update index.
#pragma once

#include "platform/owned.h"
#include "update/update_index.h"

struct EFI_IP4_IPCONFIG_DATA;

// An archive entry name of up to 127 characters and its terminator.
inline constexpr UINTN kEntryNameCapacity = 128;

struct HTTPInstance {
  EFI_IP4_IPCONFIG_DATA* RouteInfo = nullptr;  // borrowed from the connection set-up
  PoolPtr<UINT8> Rom;                          // unpacked firmware image
  UINT64 RomSize = 0;
  PoolPtr<UINT8> zipRom;  // the release file as downloaded
  UINT64 zipRomSize = 0;
  CHAR16 outFileName[kEntryNameCapacity] = {};
  UINT8 IndexCount = 0;
  IndexEntries Index;
};

// Device paths as bytes: the fake measures and compares the paths that code
// hands it without trusting their node lengths.
#pragma once

#include <optional>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/device_path.h"

inline constexpr UINTN kEndNodeLength = sizeof(EFI_DEVICE_PATH_PROTOCOL);

// The offsets of every node before the end-of-path node, and the length of
// the whole path with its end node; nothing when a node's length is below
// the header size or runs past the bytes, or when no end node comes.
struct DevicePathLayout {
  std::vector<UINTN> nodeOffsets;
  UINTN totalLength = 0;
};
std::optional<DevicePathLayout> WalkDevicePath(ByteSpan bytes);

// The bytes of a path in caller memory, end node included, read at most
// `limit` bytes far.
std::optional<ByteSpan> DevicePathBytes(const EFI_DEVICE_PATH_PROTOCOL* path, UINTN limit = 0x10000);

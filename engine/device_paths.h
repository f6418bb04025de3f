// Device-path size, copy and append. A path is a packed list of nodes that
// ends with the four-byte end node.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/device_path.h"

inline constexpr UINT8 kEndDevicePathNode[] = {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0};
// Paths from the firmware carry no size; a walk gives up after this many
// bytes rather than run through memory that is no path.
inline constexpr UINTN kMaxDevicePathSize = 0x10000;

// The byte size of the path in `bytes`, end node included. A node of type 0
// or length 0, or one that runs past the bytes, ends the walk and the size
// so far is returned without an end node.
UINTN DevicePathSizeIn(ByteSpan bytes);

// The same over a path in firmware memory; 0 for NULL.
UINTN GetDevicePathSize(const EFI_DEVICE_PATH_PROTOCOL* path);
// Pool copies; NULL when pool is exhausted.
EFI_DEVICE_PATH_PROTOCOL* DuplicateDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path);
// The path without its end node, then the node, then a new end node. Without
// a node a copy of the path; without a path the end node alone.
EFI_DEVICE_PATH_PROTOCOL* AppendDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* path,
                                               const EFI_DEVICE_PATH_PROTOCOL* node);

// Device paths as bytes: their length and the paths the board builds from
// them. Pure functions over ByteReader.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

// The bytes of the first instance up to and including its end node, or
// nothing when a node is malformed or the end is missing.
std::optional<UINTN> DevicePathSize(ByteSpan path);

// The path with its end node replaced by a file path node and a new end.
std::optional<std::vector<UINT8>> AppendFilePathNode(ByteSpan path, std::u16string_view file);

// The USB class device path that matches every boot keyboard.
std::vector<UINT8> UsbKeyboardClassPath();

// Whether any node of the path is a USB node.
bool IsUsbPath(ByteSpan path);

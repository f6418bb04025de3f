// The pure readers of what an operating system may write: the bytes of a
// Boot####/Driver#### load option and the device paths inside it. They take
// bytes and give a record or nothing; nothing here allocates or calls the
// firmware, so the fuzzers drive them directly.
#pragma once

#include <optional>

#include "platform/bytes.h"
#include "platform/uefi/device_path.h"

inline constexpr UINT32 LOAD_OPTION_ACTIVE = 0x00000001;
inline constexpr UINT32 LOAD_OPTION_HIDDEN = 0x00000008;

// Attributes, FilePathListLength and at least a description terminator.
inline constexpr UINTN kLoadOptionMinimumSize = 4 + 2 + 2;
inline constexpr UINTN kLoadOptionDescriptionOffset = 6;

// A load option as views into the variable's bytes.
struct LoadOptionView {
  UINT32 Attributes;
  ByteSpan Description;   // UCS-2 characters with their terminator
  ByteSpan FilePathList;  // one or more complete device paths
  ByteSpan OptionalData;  // may be empty
};

// Nothing when the option is shorter than its fixed fields, its description
// has no terminator, its FilePathListLength runs past the variable or the
// path list is not a sequence of well-formed paths.
std::optional<LoadOptionView> ParseLoadOption(ByteSpan bytes);

// The byte length of the well-formed path at the start of `bytes`, end
// node included: every node at least its 4-byte header long and inside the
// bytes, closed by an end-of-entire-path node. Nothing otherwise.
std::optional<UINTN> MeasureDevicePath(ByteSpan bytes);

// The first node of a path, header included, or nothing.
std::optional<ByteSpan> FirstDevicePathNode(ByteSpan path);
// The last node before the end node of a well-formed path, or nothing.
std::optional<ByteSpan> LastDevicePathNode(ByteSpan path);

// A BBS node first: the option boots a legacy device class. The high bit of
// the type byte is ignored, as legacy option writers set it.
bool IsLegacyBootPath(ByteSpan path);
inline constexpr UINT8 kDevicePathTypeMask = 0x7F;

// The number that the four hexadecimal digits of "Boot####", "Driver####"
// or "Key####" spell, either case; nothing when one is not a digit.
std::optional<UINT16> ParseHexNumber4(const CHAR16* digits);

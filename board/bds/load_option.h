// The load option record of a Boot#### variable: attributes, the length of
// the device path list, a NUL-terminated description, the device path list
// and optional data. Building and parsing are pure functions over bytes.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

inline constexpr UINT32 LOAD_OPTION_ACTIVE = 0x00000001;

struct LoadOptionView {
  UINT32 Attributes;
  std::span<const CHAR16> Description;  // without its NUL
  ByteSpan FilePath;
  ByteSpan OptionalData;
};

std::vector<UINT8> BuildLoadOption(UINT32 attributes, std::u16string_view description, ByteSpan filePath,
                                   ByteSpan optionalData);
std::optional<LoadOptionView> ParseLoadOption(ByteSpan bytes);

// Writes NVAR stores, the format of the platform's defaults images: one
// record a variable with an ASCII name and an index into the GUID table at
// the store's end, each record checksummed so that a damaged one is seen
// and skipped rather than taken for a default.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/uefi/base.h"

struct NvarVariable {
  std::string_view name;
  EFI_GUID guid;
  std::span<const UINT8> data;
};

// The store, or an empty one when a record would not fit its size field or
// the GUID table its one-byte index.
std::vector<UINT8> BuildNvarStore(std::span<const NvarVariable> variables);

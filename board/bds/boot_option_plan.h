// What the board changes in the Boot#### options so that every volume has
// one with the default loader, none is left for a volume that is gone, and
// BootOrder names each existing option once. A pure function of what the
// variables and the handles say, so that the host tests can drive it.
#pragma once

#include <optional>
#include <vector>

#include "platform/bytes.h"

struct ExistingBootOption {
  UINT16 Number;
  bool MadeByBoard;             // carries the board's tag in its optional data
  std::vector<UINT8> FilePath;  // the device path list of the option
};

struct NewBootOption {
  UINT16 Number;
  std::vector<UINT8> FilePath;
};

struct BootOptionPlan {
  std::vector<NewBootOption> Create;
  std::vector<UINT16> Delete;
  std::vector<UINT16> Order;
};

// `loaderPaths` holds, for each present volume, its path with the default
// loader appended. Nothing when the 65536 option numbers are all in use.
std::optional<BootOptionPlan> PlanBootOptions(const std::vector<ExistingBootOption>& existing,
                                              const std::vector<std::vector<UINT8>>& loaderPaths,
                                              const std::vector<UINT16>& order);

// The board's standard defaults image, "StdDefaults": the values that Load
// Optimized Defaults gives the settings of the main form set. The engine
// lays it over the defaults that the forms declare.
#pragma once

#include <vector>

#include "platform/uefi/system_table.h"

inline constexpr EFI_GUID kStdDefaultsGuid = {
    0x4599D26F, 0x1A11, 0x49B8, {0xB9, 0x1F, 0x85, 0x87, 0x45, 0xCF, 0xF8, 0x24}};

// The image as an NVAR store: "Setup" and "Timeout".
std::vector<UINT8> BuildStdDefaultsImage();

// Writes the image for this boot. It is volatile: written anew at every
// start, it always matches the firmware that runs, also after an update.
EFI_STATUS WriteStdDefaults(EFI_RUNTIME_SERVICES& runtime);

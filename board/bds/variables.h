// Whole-variable reads and writes for the board's boot-device selection.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/uefi/system_table.h"

inline constexpr UINT32 kBootVariableAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// The variable's bytes, or nothing when it is absent or cannot be read.
std::optional<std::vector<UINT8>> ReadVariable(const CHAR16* name, const EFI_GUID& guid);
EFI_STATUS WriteVariable(const CHAR16* name, const EFI_GUID& guid, std::span<const UINT8> bytes,
                         UINT32 attributes = kBootVariableAttributes);
EFI_STATUS DeleteVariable(const CHAR16* name, const EFI_GUID& guid);

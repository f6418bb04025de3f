// The switch that the internet update needs on: the firmware's network
// stack ("NetworkStackVar" byte 0, with the "Setup" byte that goes with it).
// When it is off the user may switch it on, which takes a cold reset; the
// update tool then opens again after the reset ("EnterVimoUpdate").
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID kNetworkStackVarGuid = {
    0xD1405D16, 0x7AFC, 0x4695, {0xBB, 0x12, 0x41, 0x45, 0x9D, 0x36, 0x95, 0xA2}};
inline constexpr EFI_GUID kSetupVarGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
inline constexpr EFI_GUID kEnterUpdateVarGuid = {
    0x96569704, 0xFCF8, 0x4D11, {0x99, 0x72, 0x95, 0xC0, 0xE1, 0xFF, 0x65, 0xB7}};

// 1: the update may go on; 0: the user declined, or the switch could not be
// stored (then nothing resets). Does not return when it resets.
UINTN CheckNetworkUpdateEnabled();

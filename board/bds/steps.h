// The steps of the board's boot-device selection, in the order in which
// bds_arch.cpp runs them. Each writes one progress line to the debug port.
#pragma once

#include "platform/uefi/base.h"

// "PlatformLangCodes" with the nine languages; "PlatformLang" unless set.
void WritePlatformLanguages();
// The boot timeout, the password record with the scaled logo, and the board
// item flags, where they are missing.
void WriteFirstBootValues();
// PCI root bridges without recursion, then the ACPI group, End of DXE, the
// SMM lock, then every handle recursively.
void ConnectPlatform();
// Byte 0 of "NetworkStackVar" 0: the drivers above every card's network
// interface are disconnected, so that no IPv4 stack runs.
void ApplyNetworkStackSwitch();
// "ConOut" and "ConIn" from the console handles, then those handles again.
void WriteConsoleVariables();
// A Boot#### for each volume with the default loader, none for one that is gone.
void RefreshBootOptions();
// Calls the driver's handshake until the end of time. Returns only when the
// post manager is missing.
EFI_STATUS RunHandshakeLoop();

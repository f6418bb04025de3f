// Prints every progress and error code reported through the status-code
// router as one line on the debug port. Payloads are never printed: the
// boot manager's data may carry secrets.
#pragma once

#include <span>

#include "board/protocol_watch.h"
#include "platform/uefi/status_code.h"

inline constexpr UINT16 kDebugPort = 0xE9;

// The longest line: "status error 0x12345678 severity 0x12345678\n".
inline constexpr UINTN kStatusLineCapacity = 48;

// Formats the line for a reported code; an empty span for codes that are
// not printed (debug codes, unknown kinds).
std::span<const char> FormatStatusLine(EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value,
                                       std::span<char, kStatusLineCapacity> buffer);

// Registers with the router now, or as soon as the router is installed.
EFI_STATUS InstallStatusCodeListener(ProtocolWatch &watch);

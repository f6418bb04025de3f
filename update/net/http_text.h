// The texts of an HTTPS request: the server address typed or resolved as a
// dotted quad, the URL of a file on the update server, and what an HTTP
// status means to the caller.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/uefi/http.h"
#include "update/net/wire.h"

inline constexpr UINTN kUrlCapacity = 200;
inline constexpr UINTN kPathLimit = 127;
inline constexpr UINTN kAddressTextLimit = 127;

// A dotted quad after optional blanks, ending at the end or at a blank.
std::optional<Ipv4Address> ParseDottedQuad(std::u16string_view text);

// Writes the address only for a valid dotted quad; always succeeds.
EFI_STATUS HTTP_StrToIp(const CHAR16* text, Ipv4Address* address);

// "https://" + host + path in UCS-2, or nothing when either holds a control
// or non-ASCII character or the whole does not fit: a path is refused, never
// cut.
using Url = std::array<CHAR16, kUrlCapacity>;
std::optional<Url> BuildHttpsUrl(std::string_view host, std::string_view path);

// 200 and 202 are success, 404 EFI_NOT_FOUND, anything else a refusal.
EFI_STATUS HttpStatusToEfi(EFI_HTTP_STATUS_CODE status);

// The address as "a.b.c.d" with its terminator.
std::array<char, 16> FormatAddress(const Ipv4Address& address);

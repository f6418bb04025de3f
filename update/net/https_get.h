// One HTTPS GET through the board's transport, and the fetch of the update
// index with it. The transport verifies the server; nothing here falls back
// to plain HTTP or follows a redirect.
#pragma once

#include <string_view>

#include "platform/owned.h"
#include "update/net/http_text.h"

struct HTTPInstance;

// The most the transport may return for one request.
inline constexpr UINTN kResponseBodyCapacity = 16 * 1024 * 1024;

struct HttpsRequest {
  const CHAR16* Url = nullptr;
  std::string_view HostAddress;  // "HostIP": the resolved server, for the transport to connect to
  std::string_view HostName;     // "Host": the name the certificate must carry
  bool AcceptEncoding = false;
};

// With *body NULL a new pool block of the body's length is returned there;
// else a body longer than *bodySize gives EFI_BUFFER_TOO_SMALL. Either way
// *bodySize becomes the body's length. A transport error or an earlier
// failure is never replaced by the HTTP status's meaning.
[[nodiscard]] EFI_STATUS SendReceive(const HttpsRequest& request, UINT8** body, UINTN* bodySize);

// Fetches "https://" + host + path from the server at `server` and parses
// it into the instance's index entries.
[[nodiscard]] EFI_STATUS HTTP_GetIdx(HTTPInstance& instance, const Ipv4Address& server, std::string_view host,
                                     std::string_view path);

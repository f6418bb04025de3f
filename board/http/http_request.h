// The wire form of one GET handed to the board's transport: where to
// connect ("HostIP"), which name to verify ("Host"), and the request text.
// "HostIP" tells the transport where to connect and is not sent.
#pragma once

#include <array>
#include <string_view>

#include "platform/uefi/http.h"
#include "platform/uefi/ip4_address.h"

inline constexpr UINTN kRequestTextCapacity = 2048;
inline constexpr UINTN kHostNameCapacity = 256;

struct HttpsTarget {
  EFI_IPv4_ADDRESS Address{};
  std::array<char, kHostNameCapacity> HostName{};
  UINTN HostNameLength = 0;
  std::string_view Name() const { return {HostName.data(), HostNameLength}; }
};

class RequestText {
 public:
  bool Append(std::string_view text);
  std::string_view View() const { return {text_.data(), length_}; }

 private:
  std::array<char, kRequestTextCapacity> text_{};
  UINTN length_ = 0;
};

// Builds the request from the message: a GET without a body, an
// "https://" URL whose host is the "Host" header, a dotted-quad "HostIP",
// and header texts of printable ASCII. Anything else is
// EFI_INVALID_PARAMETER (a port or plain "http://" is EFI_UNSUPPORTED).
[[nodiscard]] EFI_STATUS ComposeGetRequest(const EFI_HTTP_MESSAGE& request, HttpsTarget& target, RequestText& text);

#include "update/net/http_text.h"

#include <algorithm>

namespace {

constexpr char16_t kHttpsPrefix[] = u"https://";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsUrlCharacter(char c) { return c > ' ' && c < 0x7F; }

}  // namespace

std::optional<Ipv4Address> ParseDottedQuad(std::u16string_view text) {
  if (text.size() > kAddressTextLimit) return std::nullopt;
  UINTN at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  Ipv4Address address{};
  for (UINTN part = 0; part < address.size(); ++part) {
    if (part != 0) {
      if (at >= text.size() || text[at] != u'.') return std::nullopt;
      ++at;
    }
    if (at >= text.size() || !IsDigit(text[at])) return std::nullopt;
    UINT32 value = 0;
    while (at < text.size() && IsDigit(text[at])) {
      value = value * 10 + (text[at++] - u'0');
      if (value > 255) return std::nullopt;
    }
    address[part] = static_cast<UINT8>(value);
  }
  if (at < text.size() && !IsBlank(text[at])) return std::nullopt;
  return address;
}

EFI_STATUS HTTP_StrToIp(const CHAR16* text, Ipv4Address* address) {
  if (text == nullptr) return EFI_SUCCESS;
  auto parsed = ParseDottedQuad(std::u16string_view(text));
  if (parsed && address != nullptr) *address = *parsed;
  return EFI_SUCCESS;
}

std::optional<Url> BuildHttpsUrl(std::string_view host, std::string_view path) {
  constexpr UINTN prefix = std::size(kHttpsPrefix) - 1;
  if (host.empty() || path.size() > kPathLimit || prefix + host.size() + path.size() >= kUrlCapacity) {
    return std::nullopt;
  }
  if (!std::ranges::all_of(host, IsUrlCharacter) || !std::ranges::all_of(path, IsUrlCharacter)) return std::nullopt;
  Url url{};
  auto out = std::copy_n(kHttpsPrefix, prefix, url.begin());
  out = std::copy(host.begin(), host.end(), out);
  std::copy(path.begin(), path.end(), out);
  return url;
}

EFI_STATUS HttpStatusToEfi(EFI_HTTP_STATUS_CODE status) {
  switch (status) {
    case EFI_HTTP_STATUS_CODE::Status200Ok:
    case EFI_HTTP_STATUS_CODE::Status202Accepted:
      return EFI_SUCCESS;
    case EFI_HTTP_STATUS_CODE::Status404NotFound:
      return EFI_NOT_FOUND;
    default:
      return EFI_INVALID_PARAMETER;
  }
}

std::array<char, 16> FormatAddress(const Ipv4Address& address) {
  std::array<char, 16> text{};
  UINTN at = 0;
  for (UINTN part = 0; part < address.size(); ++part) {
    if (part != 0) text[at++] = '.';
    const UINT8 value = address[part];
    if (value >= 100) text[at++] = static_cast<char>('0' + value / 100);
    if (value >= 10) text[at++] = static_cast<char>('0' + value / 10 % 10);
    text[at++] = static_cast<char>('0' + value % 10);
  }
  return text;
}

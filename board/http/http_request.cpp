#include "board/http/http_request.h"

#include <optional>

namespace {

constexpr std::string_view kScheme = "https://";

constexpr bool IsPrintable(char c) { return c >= ' ' && c < 0x7F; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (UINTN i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view TextOf(const CHAR8* text) {
  if (text == nullptr) return {};
  return std::string_view(reinterpret_cast<const char*>(text));
}

// A header name is a token; a value is printable text with inner blanks.
bool IsHeaderName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!IsPrintable(c) || c == ' ' || c == ':') return false;
  }
  return true;
}

bool IsHeaderValue(std::string_view value) {
  for (char c : value) {
    if (!IsPrintable(c)) return false;
  }
  return true;
}

// The URL narrowed to ASCII; a character outside printable ASCII refuses it.
std::optional<std::array<char, kRequestTextCapacity>> NarrowUrl(const CHAR16* url, UINTN* length) {
  std::array<char, kRequestTextCapacity> text{};
  UINTN count = 0;
  for (; url[count] != 0; ++count) {
    if (count == text.size() || url[count] > 0x7E || !IsPrintable(static_cast<char>(url[count])) || url[count] == ' ') {
      return std::nullopt;
    }
    text[count] = static_cast<char>(url[count]);
  }
  *length = count;
  return text;
}

std::optional<EFI_IPv4_ADDRESS> ParseDottedQuad(std::string_view text) {
  EFI_IPv4_ADDRESS address{};
  UINTN at = 0;
  for (UINTN part = 0; part < 4; ++part) {
    if (part != 0) {
      if (at == text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    UINTN value = 0;
    UINTN digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 3; ++at, ++digits) {
      value = value * 10 + static_cast<UINTN>(text[at] - '0');
    }
    if (digits == 0 || value > 255) return std::nullopt;
    address.Addr[part] = static_cast<UINT8>(value);
  }
  if (at != text.size()) return std::nullopt;
  return address;
}

struct SplitUrl {
  std::string_view Host;
  std::string_view Path;
};

std::optional<SplitUrl> Split(std::string_view url, EFI_STATUS* refusal) {
  *refusal = EFI_INVALID_PARAMETER;
  if (url.substr(0, kScheme.size()) != kScheme) {
    if (url.substr(0, 7) == "http://") *refusal = EFI_UNSUPPORTED;
    return std::nullopt;
  }
  const std::string_view rest = url.substr(kScheme.size());
  const UINTN slash = rest.find('/');
  SplitUrl split = {.Host = rest.substr(0, slash), .Path = slash == std::string_view::npos ? "/" : rest.substr(slash)};
  if (split.Host.find(':') != std::string_view::npos) *refusal = EFI_UNSUPPORTED;
  if (split.Host.empty() || split.Host.find_first_of(":@?#") != std::string_view::npos) return std::nullopt;
  return split;
}

}  // namespace

bool RequestText::Append(std::string_view text) {
  if (text.size() > text_.size() - length_) return false;
  __builtin_memcpy(text_.data() + length_, text.data(), text.size());
  length_ += text.size();
  return true;
}

EFI_STATUS ComposeGetRequest(const EFI_HTTP_MESSAGE& request, HttpsTarget& target, RequestText& text) {
  const EFI_HTTP_REQUEST_DATA* data = request.Data.Request;
  if (data == nullptr || data->Url == nullptr || data->Method != EFI_HTTP_METHOD::Get || request.BodyLength != 0 ||
      (request.HeaderCount != 0 && request.Headers == nullptr)) {
    return EFI_INVALID_PARAMETER;
  }
  UINTN urlLength = 0;
  const auto url = NarrowUrl(data->Url, &urlLength);
  if (!url) return EFI_INVALID_PARAMETER;
  EFI_STATUS refusal = EFI_SUCCESS;
  const auto split = Split(std::string_view(url->data(), urlLength), &refusal);
  if (!split) return refusal;
  std::optional<EFI_IPv4_ADDRESS> address;
  std::string_view host;
  bool fits = text.Append("GET ") && text.Append(split->Path) && text.Append(" HTTP/1.1\r\n");
  for (UINTN i = 0; i < request.HeaderCount && fits; ++i) {
    const std::string_view name = TextOf(request.Headers[i].FieldName);
    const std::string_view value = TextOf(request.Headers[i].FieldValue);
    if (!IsHeaderName(name) || !IsHeaderValue(value)) return EFI_INVALID_PARAMETER;
    if (EqualsIgnoringCase(name, "HostIP")) {
      address = ParseDottedQuad(value);
      continue;
    }
    if (EqualsIgnoringCase(name, "Host")) host = value;
    fits = text.Append(name) && text.Append(": ") && text.Append(value) && text.Append("\r\n");
  }
  fits = fits && text.Append("\r\n");
  if (!fits || !address || host.size() >= kHostNameCapacity || !EqualsIgnoringCase(host, split->Host)) {
    return EFI_INVALID_PARAMETER;
  }
  target.Address = *address;
  __builtin_memcpy(target.HostName.data(), host.data(), host.size());
  target.HostNameLength = host.size();
  return EFI_SUCCESS;
}

#include "engine/config_text.h"

#include <algorithm>

namespace {

constexpr char16_t kLowerDigits[] = u"0123456789abcdef";
constexpr char16_t kUpperDigits[] = u"0123456789ABCDEF";
constexpr UINTN kFirstCapacity = 64;
constexpr UINTN kDigitsPerChar = 4;

}  // namespace

bool ConfigText::Reserve(UINTN extra) {
  if (failed_) return false;
  const UINTN needed = length_ + extra + 1;
  if (text_ && needed <= capacity_) return true;
  UINTN capacity = std::max(capacity_ * 2, std::max(needed, kFirstCapacity));
  PoolPtr<CHAR16> grown = AllocateZeroed<CHAR16>(capacity);
  if (!grown) {
    failed_ = true;
    return false;
  }
  if (text_) __builtin_memcpy(grown.Get(), text_.Get(), length_ * sizeof(CHAR16));
  text_ = std::move(grown);
  capacity_ = capacity;
  return true;
}

ConfigText& ConfigText::AppendChar(CHAR16 c) {
  if (!Reserve(1)) return *this;
  text_.Get()[length_++] = c;
  text_.Get()[length_] = 0;
  return *this;
}

ConfigText& ConfigText::Append(ConfigView text) {
  if (!Reserve(text.size())) return *this;
  for (CHAR16 c : text) AppendChar(c);
  return *this;
}

ConfigText& ConfigText::AppendBytes(ByteSpan bytes) {
  if (!Reserve(bytes.size() * 2)) return *this;
  for (UINT8 b : bytes) AppendChar(kLowerDigits[b >> 4]).AppendChar(kLowerDigits[b & 0xF]);
  return *this;
}

ConfigText& ConfigText::AppendNameDigits(ConfigView name) {
  if (!Reserve(name.size() * kDigitsPerChar)) return *this;
  for (CHAR16 c : name) {
    for (int shift = 12; shift >= 0; shift -= 4) AppendChar(kLowerDigits[(c >> shift) & 0xF]);
  }
  return *this;
}

ConfigText& ConfigText::AppendNumber(UINT64 value) {
  int shift = 60;
  while (shift > 0 && ((value >> shift) & 0xF) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) AppendChar(kLowerDigits[(value >> shift) & 0xF]);
  return *this;
}

ConfigText& ConfigText::AppendValueDigits(ByteSpan bytes) {
  if (!Reserve(bytes.size() * 2)) return *this;
  for (UINTN i = bytes.size(); i-- > 0;) {
    AppendChar(kUpperDigits[bytes[i] >> 4]).AppendChar(kUpperDigits[bytes[i] & 0xF]);
  }
  return *this;
}

ConfigText& ConfigText::AppendStringValueDigits(ConfigView text) {
  if (!Reserve(text.size() * kDigitsPerChar)) return *this;
  for (CHAR16 c : text) {
    for (int shift = 12; shift >= 0; shift -= 4) AppendChar(kUpperDigits[(c >> shift) & 0xF]);
  }
  return *this;
}

PoolPtr<CHAR16> ConfigText::Release() {
  if (failed_) text_.Reset();
  length_ = capacity_ = 0;
  return std::move(text_);
}

std::optional<UINT8> HexDigitValue(CHAR16 c) {
  if (c >= u'0' && c <= u'9') return static_cast<UINT8>(c - u'0');
  if (c >= u'a' && c <= u'f') return static_cast<UINT8>(c - u'a' + 10);
  if (c >= u'A' && c <= u'F') return static_cast<UINT8>(c - u'A' + 10);
  return std::nullopt;
}

UINTN CountHexDigits(ConfigView text) {
  UINTN n = 0;
  while (n < text.size() && HexDigitValue(text[n])) ++n;
  return n;
}

EFI_STATUS HexStringToBuffer(UINT8* out, UINTN* size, ConfigView text, UINTN* digitsRead) {
  if (size == nullptr || digitsRead == nullptr) return EFI_INVALID_PARAMETER;
  const UINTN digits = CountHexDigits(text);
  *digitsRead = digits;
  const UINTN needed = (digits + 1) / 2;
  if (needed == 0) {
    *size = 0;
    return EFI_SUCCESS;
  }
  if (out == nullptr || *size < needed) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  __builtin_memset(out, 0, needed);
  for (UINTN k = 0; k < digits; ++k) {
    const UINT8 nibble = HexDigitValue(text[digits - 1 - k]).value_or(0);
    out[k / 2] |= static_cast<UINT8>((k % 2 == 0) ? nibble : nibble << 4);
  }
  *size = needed;
  return EFI_SUCCESS;
}

namespace {

CHAR16 FourDigitsAt(ConfigView text, UINTN at) {
  CHAR16 c = 0;
  for (UINTN i = 0; i < kDigitsPerChar; ++i)
    c = static_cast<CHAR16>((c << 4) | HexDigitValue(text[at + i]).value_or(0));
  return c;
}

}  // namespace

EFI_STATUS DecodeNameValueString(UINT8* out, UINTN* size, ConfigView text, UINTN* digitsRead) {
  if (size == nullptr || digitsRead == nullptr) return EFI_INVALID_PARAMETER;
  const UINTN digits = CountHexDigits(text);
  *digitsRead = digits;
  const UINTN chars = digits / kDigitsPerChar;
  const UINTN needed = chars * sizeof(CHAR16);
  if (needed > *size || (needed != 0 && out == nullptr)) {
    *size = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  for (UINTN i = 0; i < chars; ++i) {
    const CHAR16 c = FourDigitsAt(text, i * kDigitsPerChar);
    out[2 * i] = static_cast<UINT8>(c & 0xFF);
    out[2 * i + 1] = static_cast<UINT8>(c >> 8);
  }
  *size = needed;
  return EFI_SUCCESS;
}

EFI_STATUS DecodeConfigName(ConfigView text, UINTN* count, CHAR16* out) {
  if (count == nullptr || out == nullptr || *count == 0) return EFI_INVALID_PARAMETER;
  const UINTN chars = std::min(CountHexDigits(text) / kDigitsPerChar, *count - 1);
  for (UINTN i = 0; i < chars; ++i) out[i] = FourDigitsAt(text, i * kDigitsPerChar);
  out[chars] = 0;
  *count = chars + 1;
  return EFI_SUCCESS;
}

void HexTextToBytes(ConfigView text, UINTN digits, UINT8* out) {
  digits = std::min(digits, text.size());
  for (UINTN i = 0; i < digits; i += 2) {
    const UINT8 high = HexDigitValue(text[i]).value_or(0);
    if (i + 1 == digits) {
      out[i / 2] = high;
      break;
    }
    out[i / 2] = static_cast<UINT8>((high << 4) | HexDigitValue(text[i + 1]).value_or(0));
  }
}

std::optional<ConfigView> ConfigElement(ConfigView config, ConfigView key) {
  const UINTN at = config.find(key);
  if (at == ConfigView::npos) return std::nullopt;
  ConfigView rest = config.substr(at + key.size());
  return rest.substr(0, rest.find(u'&'));
}

bool IsWellFormedResponse(ConfigView response, bool bufferStore) {
  if (!response.starts_with(kConfigGuidKey)) return false;
  UINTN from = kConfigGuidKey.size();
  const ConfigView header[] = {kConfigNameKey, kConfigPathKey};
  const ConfigView block[] = {kConfigOffsetKey, kConfigWidthKey, kConfigValueKey};
  auto follows = [&](ConfigView key) {
    const UINTN at = response.find(key, from);
    if (at == ConfigView::npos) return false;
    from = at + key.size();
    return true;
  };
  if (!std::ranges::all_of(header, follows)) return false;
  return !bufferStore || std::ranges::all_of(block, follows);
}

std::optional<ConfigView> NameValueElement(ConfigView response, ConfigView name) {
  for (UINTN at = response.find(u'&'); at != ConfigView::npos; at = response.find(u'&', at + 1)) {
    ConfigView element = response.substr(at + 1);
    if (!element.starts_with(name) || element.substr(name.size()).substr(0, 1) != u"=") continue;
    ConfigView value = element.substr(name.size() + 1);
    return value.substr(0, value.find(u'&'));
  }
  return std::nullopt;
}

void StripConfigValues(CHAR16* config, UINTN bufferSize) {
  if (config == nullptr) return;
  const UINTN limit = bufferSize / sizeof(CHAR16);
  UINTN length = 0;
  while (length < limit && config[length] != 0) ++length;
  UINTN kept = 0;
  for (UINTN i = 0; i < length;) {
    if (ConfigView(config + i, length - i).starts_with(kConfigValueKey)) {
      i += kConfigValueKey.size();
      while (i < length && config[i] != u'&') ++i;
      continue;
    }
    config[kept++] = config[i++];
  }
  if (kept < limit) config[kept] = 0;
}

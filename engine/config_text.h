// Configuration strings: the UCS-2 requests and responses through which the
// engine reads and writes varstores that other drivers serve. The builder
// grows a pool string; the readers are pure functions over the text and
// never look past the view they are given.
#pragma once

#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "platform/owned.h"

using ConfigView = std::u16string_view;

inline constexpr ConfigView kConfigGuidKey = u"GUID=";
inline constexpr ConfigView kConfigNameKey = u"&NAME=";
inline constexpr ConfigView kConfigPathKey = u"&PATH=";
inline constexpr ConfigView kConfigOffsetKey = u"&OFFSET=";
inline constexpr ConfigView kConfigWidthKey = u"&WIDTH=";
inline constexpr ConfigView kConfigValueKey = u"&VALUE=";

// A value of at most this many bytes travels as one little-endian number; a
// longer name/value value travels as a UCS-2 string.
inline constexpr UINTN kMaxNumericValueBytes = 8;

// A UCS-2 string in pool memory, always NUL-terminated. A failed
// allocation sticks: later appends do nothing and Ok() stays false.
class ConfigText {
 public:
  ConfigText() = default;

  ConfigText& Append(ConfigView text);
  // Bytes in memory order, two lower-case digits each (GUIDs, device paths).
  ConfigText& AppendBytes(ByteSpan bytes);
  // Each character as four lower-case digits, most significant first.
  ConfigText& AppendNameDigits(ConfigView name);
  // Lower-case hexadecimal without leading zeros.
  ConfigText& AppendNumber(UINT64 value);
  // The bytes last first, two upper-case digits each: one little-endian number.
  ConfigText& AppendValueDigits(ByteSpan bytes);
  // Each character as four upper-case digits, most significant first.
  ConfigText& AppendStringValueDigits(ConfigView text);

  bool Ok() const { return !failed_ && text_; }
  ConfigView View() const { return {text_.Get(), text_ ? length_ : 0}; }
  const CHAR16* Text() const { return text_.Get(); }
  // The size of the string in bytes with its NUL.
  UINTN SizeInBytes() const { return (length_ + 1) * sizeof(CHAR16); }
  PoolPtr<CHAR16> Release();

 private:
  ConfigText& AppendChar(CHAR16 c);
  bool Reserve(UINTN extra);

  PoolPtr<CHAR16> text_;
  UINTN length_ = 0;
  UINTN capacity_ = 0;
  bool failed_ = false;
};

// The value of a hexadecimal digit (0-9, A-F, a-f), or nothing.
std::optional<UINT8> HexDigitValue(CHAR16 c);
// The number of hex digits at the start of a text.
UINTN CountHexDigits(ConfigView text);

// The digits at the start of `text` as a little-endian number of
// (digits + 1) / 2 bytes: the last digit is the low nibble of byte 0.
// EFI_BUFFER_TOO_SMALL with the size needed when `*size` is short.
EFI_STATUS HexStringToBuffer(UINT8* out, UINTN* size, ConfigView text, UINTN* digitsRead);
// Four digits per UCS-2 character, stored little-endian; a short final
// group of digits is not a character.
EFI_STATUS DecodeNameValueString(UINT8* out, UINTN* size, ConfigView text, UINTN* digitsRead);
// A NAME= value: at most `*count` - 1 characters, NUL-terminated; `*count`
// receives the characters written with the NUL.
EFI_STATUS DecodeConfigName(ConfigView text, UINTN* count, CHAR16* out);
// Pairs of digits, high nibble first; a final odd digit gives one byte.
// `out` holds (digits + 1) / 2 bytes; `digits` must not exceed the text.
void HexTextToBytes(ConfigView text, UINTN digits, UINT8* out);

// The text after the first `key` up to the next '&' or the end.
std::optional<ConfigView> ConfigElement(ConfigView config, ConfigView key);
// A response begins with "GUID=" and holds "&NAME=" then "&PATH=", and for a
// buffer store then "&OFFSET=", "&WIDTH=" and "&VALUE=", in that order.
bool IsWellFormedResponse(ConfigView response, bool bufferStore);
// The value that follows "&" name "=" in a name/value response.
std::optional<ConfigView> NameValueElement(ConfigView response, ConfigView name);

// Removes, in place, every element that begins with "&VALUE=", up to the
// next '&' or the end; `bufferSize` bounds the string in bytes.
void StripConfigValues(CHAR16* config, UINTN bufferSize);

#include "engine/expression_strings.h"

#include "engine/expression_internal.h"
#include "engine/forms_sources.h"
#include "engine/text_work.h"

namespace {

inline constexpr UINT64 kNotFound = ~UINT64{0};
inline constexpr UINTN kMaxNumberText = 60;

EFI_STATUS PopText(EFI_HII_HANDLE handle, PoolPtr<CHAR16>& text) {
  EFI_HII_VALUE v;
  if (EFI_STATUS status = PopExpressionValue(v); EFI_ERROR(status)) return status;
  if (v.Type != HiiValueType::String) return EFI_UNSUPPORTED;
  text = ReadString(handle, StringIdOf(v));
  return text ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS PopIndex(UINT64& index) {
  EFI_HII_VALUE v;
  if (EFI_STATUS status = PopExpressionValue(v); EFI_ERROR(status)) return status;
  if (!IsNumberType(v.Type)) return EFI_UNSUPPORTED;
  index = NumberOf(v);
  return EFI_SUCCESS;
}

EFI_STATUS AddText(EFI_HII_HANDLE handle, const CHAR16* text, EFI_HII_VALUE& out) {
  const EFI_STRING_ID id = Forms.newString ? Forms.newString(handle, text) : 0;
  if (id == 0) return EFI_OUT_OF_RESOURCES;
  out = MakeStringValue(id);
  return EFI_SUCCESS;
}

EFI_STATUS AddSlice(EFI_HII_HANDLE handle, const CHAR16* from, UINTN chars, EFI_HII_VALUE& out) {
  PoolPtr<CHAR16> slice = CopyText(from, chars);
  if (!slice) return EFI_OUT_OF_RESOURCES;
  return AddText(handle, slice.Get(), out);
}

// Formats a number the way "%ld", "%lx" and "%lX" do.
void FormatNumber(UINT64 n, UINT8 format, CHAR16* text) {
  const bool hex = format >= 2;
  const char* digits = format == 3 ? "0123456789ABCDEF" : "0123456789abcdef";
  const bool negative = !hex && static_cast<INT64>(n) < 0;
  UINT64 magnitude = negative ? UINT64{0} - n : n;
  CHAR16 reversed[kMaxNumberText];
  UINTN count = 0;
  do {
    reversed[count++] = static_cast<CHAR16>(digits[magnitude % (hex ? 16 : 10)]);
    magnitude /= hex ? 16 : 10;
  } while (magnitude != 0);
  if (negative) reversed[count++] = u'-';
  for (UINTN i = 0; i < count; ++i) text[i] = reversed[count - 1 - i];
  text[count] = 0;
}

bool CopyWord(CHAR16* text, const char* word) {
  for (; *word != '\0'; ++word) *text++ = static_cast<CHAR16>(*word);
  *text = 0;
  return true;
}

// The first occurrence of `needle` in `hay` at or after `from`.
std::optional<UINTN> FindText(const CHAR16* hay, UINTN hayLength, const CHAR16* needle, UINTN from) {
  const UINTN needleLength = TextLength(needle);
  for (UINTN i = from; i + needleLength <= hayLength; ++i) {
    if (__builtin_memcmp(hay + i, needle, needleLength * sizeof(CHAR16)) == 0) return i;
  }
  return std::nullopt;
}

bool InAnyRange(CHAR16 c, const CHAR16* pairs, UINTN pairChars) {
  for (UINTN i = 0; i + 1 < pairChars; i += 2) {
    if (c >= pairs[i] && c <= pairs[i + 1]) return true;
  }
  return false;
}

std::optional<UINT8> HexDigit(CHAR16 c) {
  if (c >= u'0' && c <= u'9') return static_cast<UINT8>(c - u'0');
  if (c >= u'A' && c <= u'F') return static_cast<UINT8>(c - u'A' + 10);
  return std::nullopt;
}

EFI_UNICODE_COLLATION_PROTOCOL* Collation() {
  if (Forms.collation != nullptr) return Forms.collation();
  return LocateProtocolInterface<EFI_UNICODE_COLLATION_PROTOCOL>(EFI_UNICODE_COLLATION2_PROTOCOL_GUID);
}

EFI_STATUS ChangeCase(EFI_HII_HANDLE handle, bool upper, EFI_HII_VALUE& out) {
  PoolPtr<CHAR16> text;
  if (EFI_STATUS status = PopText(handle, text); EFI_ERROR(status)) return status;
  EFI_UNICODE_COLLATION_PROTOCOL* collation = Collation();
  if (collation == nullptr) return EFI_UNSUPPORTED;
  (upper ? collation->StrUpr : collation->StrLwr)(collation, text.Get());
  return AddText(handle, text.Get(), out);
}

EFI_STATUS ExprLength(EFI_HII_HANDLE handle, EFI_HII_VALUE& out) {
  PoolPtr<CHAR16> text;
  if (EFI_STATUS status = PopText(handle, text); EFI_ERROR(status)) return EFI_INVALID_PARAMETER;
  out = MakeHiiValue(HiiValueType::Uint64, TextLength(text.Get()));
  return EFI_SUCCESS;
}

EFI_STATUS ExprStringRef2(EFI_HII_HANDLE handle, EFI_HII_VALUE& out) {
  UINT16 id = 0;
  if (EFI_STATUS status = PopIdNumber(id); EFI_ERROR(status)) return status;
  if (ReadString(handle, id)) {
    out = MakeStringValue(id);
    return EFI_SUCCESS;
  }
  return AddText(handle, u"", out);
}

}  // namespace

EFI_STATUS ExprToString(EFI_HII_HANDLE handle, UINT8 format, EFI_HII_VALUE& out) {
  EFI_HII_VALUE v;
  if (EFI_STATUS status = PopExpressionValue(v); EFI_ERROR(status)) return status;
  if (v.Type == HiiValueType::String) {
    out = v;
    return EFI_SUCCESS;
  }
  CHAR16 text[kMaxNumberText + 1];
  if (IsNumberType(v.Type)) {
    if (format > 3) return EFI_UNSUPPORTED;
    FormatNumber(NumberOf(v), format, text);
  } else if (v.Type == HiiValueType::Boolean) {
    CopyWord(text, NumberOf(v) != 0 ? "True" : "False");
  } else {
    return EFI_UNSUPPORTED;
  }
  return AddText(handle, text, out);
}

EFI_STATUS ExprToUint(EFI_HII_HANDLE handle, EFI_HII_VALUE& out) {
  EFI_HII_VALUE v;
  if (EFI_STATUS status = PopExpressionValue(v); EFI_ERROR(status)) return status;
  if (IsArithmeticType(v.Type)) {
    out = MakeHiiValue(HiiValueType::Uint64, NumberOf(v));
    return EFI_SUCCESS;
  }
  if (v.Type != HiiValueType::String) return EFI_UNSUPPORTED;
  PoolPtr<CHAR16> text = ReadString(handle, StringIdOf(v));
  if (!text) return EFI_NOT_FOUND;
  UpperAscii(text.Get());
  UINT64 n = 0;
  auto prefix = FindText(text.Get(), TextLength(text.Get()), u"0X", 0);
  if (prefix) {
    const CHAR16* digit = text.Get() + *prefix + 2;
    for (UINTN i = 0; i < 2 * sizeof(UINT64); ++i, ++digit) {
      auto d = HexDigit(*digit);
      if (!d) break;
      n = (n << 4) | *d;
    }
  }
  out = MakeHiiValue(HiiValueType::Uint64, n);
  return EFI_SUCCESS;
}

EFI_STATUS ExprCatenate(EFI_HII_HANDLE handle, EFI_HII_VALUE& out) {
  PoolPtr<CHAR16> second, first;
  if (EFI_STATUS status = PopText(handle, second); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = PopText(handle, first); EFI_ERROR(status)) return status;
  const UINTN a = TextLength(first.Get());
  const UINTN b = TextLength(second.Get());
  PoolPtr<CHAR16> joined = NewText(a + b);
  if (!joined) return EFI_OUT_OF_RESOURCES;
  __builtin_memcpy(joined.Get(), first.Get(), a * sizeof(CHAR16));
  __builtin_memcpy(joined.Get() + a, second.Get(), b * sizeof(CHAR16));
  return AddText(handle, joined.Get(), out);
}

EFI_STATUS ExprMatch(EFI_HII_HANDLE handle, EFI_HII_VALUE& out) {
  PoolPtr<CHAR16> text, pattern;
  if (EFI_STATUS status = PopText(handle, text); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = PopText(handle, pattern); EFI_ERROR(status)) return status;
  EFI_UNICODE_COLLATION_PROTOCOL* collation = Collation();
  if (collation == nullptr) return EFI_UNSUPPORTED;
  out = MakeBoolean(collation->MetaiMatch(collation, text.Get(), pattern.Get()) != 0);
  return EFI_SUCCESS;
}

EFI_STATUS ExprFind(EFI_HII_HANDLE handle, UINT8 format, EFI_HII_VALUE& out) {
  if (format > 1) return EFI_UNSUPPORTED;
  UINT64 start = 0;
  PoolPtr<CHAR16> needle, hay;
  if (EFI_STATUS status = PopIndex(start); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = PopText(handle, needle); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = PopText(handle, hay); EFI_ERROR(status)) return status;
  if (format == 1) {
    UpperAscii(needle.Get());
    UpperAscii(hay.Get());
  }
  const UINTN length = TextLength(hay.Get());
  std::optional<UINTN> at;
  if (start < length) at = FindText(hay.Get(), length, needle.Get(), start);
  out = MakeHiiValue(HiiValueType::Uint64, at ? *at : kNotFound);
  return EFI_SUCCESS;
}

EFI_STATUS ExprMid(EFI_HII_HANDLE handle, EFI_HII_VALUE& out) {
  UINT64 length = 0, position = 0;
  PoolPtr<CHAR16> text;
  if (EFI_STATUS status = PopIndex(length); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = PopIndex(position); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = PopText(handle, text); EFI_ERROR(status)) return status;
  const UINTN textLength = TextLength(text.Get());
  if (length == 0 || position >= textLength) return AddText(handle, u"", out);
  const UINTN rest = textLength - position;
  return AddSlice(handle, text.Get() + position, length < rest ? length : rest, out);
}

EFI_STATUS ExprToken(EFI_HII_HANDLE handle, EFI_HII_VALUE& out) {
  UINT64 index = 0;
  PoolPtr<CHAR16> delimiter, text;
  if (EFI_STATUS status = PopIndex(index); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = PopText(handle, delimiter); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = PopText(handle, text); EFI_ERROR(status)) return status;
  const UINTN length = TextLength(text.Get());
  const UINTN delimiterLength = TextLength(delimiter.Get());
  if (delimiterLength == 0) return index == 0 ? AddText(handle, text.Get(), out) : AddText(handle, u"", out);
  UINTN begin = 0;
  for (UINT64 i = 0; i < index; ++i) {
    auto at = FindText(text.Get(), length, delimiter.Get(), begin);
    if (!at) return AddText(handle, u"", out);
    begin = *at + delimiterLength;
  }
  auto stop = FindText(text.Get(), length, delimiter.Get(), begin);
  return AddSlice(handle, text.Get() + begin, (stop ? *stop : length) - begin, out);
}

EFI_STATUS ExprSpan(EFI_HII_HANDLE handle, UINT8 flags, EFI_HII_VALUE& out) {
  UINT64 start = 0;
  PoolPtr<CHAR16> pairs, text;
  if (EFI_STATUS status = PopIndex(start); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = PopText(handle, pairs); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = PopText(handle, text); EFI_ERROR(status)) return status;
  const UINTN length = TextLength(text.Get());
  if (start >= length) return EFI_UNSUPPORTED;
  const UINTN pairChars = TextLength(pairs.Get());
  const bool stopInside = flags == 0;
  UINTN i = start;
  while (i < length && InAnyRange(text.Get()[i], pairs.Get(), pairChars) != stopInside) ++i;
  out = MakeHiiValue(HiiValueType::Uint64, i);
  return EFI_SUCCESS;
}

std::expected<INTN, EFI_STATUS> CompareHiiValues(const EFI_HII_VALUE& left, const EFI_HII_VALUE& right,
                                                 EFI_HII_HANDLE handle) {
  if (left.Type >= HiiValueType::Undefined || right.Type >= HiiValueType::Undefined) {
    return std::unexpected(EFI_INVALID_PARAMETER);
  }
  const bool leftString = left.Type == HiiValueType::String;
  if (leftString != (right.Type == HiiValueType::String)) return std::unexpected(EFI_INVALID_PARAMETER);
  if (!leftString) {
    const INT64 difference = static_cast<INT64>(NumberOf(left) - NumberOf(right));
    return difference > 0 ? 1 : (difference < 0 ? -1 : 0);
  }
  if (StringIdOf(left) == StringIdOf(right)) return 0;
  PoolPtr<CHAR16> a = ReadString(handle, StringIdOf(left));
  PoolPtr<CHAR16> b = ReadString(handle, StringIdOf(right));
  if (!a || !b) return std::unexpected(EFI_INVALID_PARAMETER);
  UINTN i = 0;
  while (a.Get()[i] != 0 && a.Get()[i] == b.Get()[i]) ++i;
  return static_cast<INTN>(a.Get()[i]) - static_cast<INTN>(b.Get()[i]);
}

EFI_STATUS ApplyString(const Evaluation& e, ByteSpan op) {
  EFI_HII_VALUE out;
  EFI_STATUS status = EFI_SUCCESS;
  const EFI_HII_HANDLE h = e.Handle();
  switch (KindOf(op)) {
    case IfrOpcode::ToLower:
      status = ChangeCase(h, false, out);
      break;
    case IfrOpcode::ToUpper:
      status = ChangeCase(h, true, out);
      break;
    case IfrOpcode::Match:
      status = ExprMatch(h, out);
      break;
    case IfrOpcode::ToString:
      status = ExprToString(h, op[2], out);
      break;
    case IfrOpcode::ToUint:
      status = ExprToUint(h, out);
      break;
    case IfrOpcode::Mid:
      status = ExprMid(h, out);
      break;
    case IfrOpcode::Find:
      status = ExprFind(h, op[2], out);
      break;
    case IfrOpcode::Token:
      status = ExprToken(h, out);
      break;
    case IfrOpcode::Catenate:
      status = ExprCatenate(h, out);
      break;
    case IfrOpcode::Length:
      status = ExprLength(h, out);
      break;
    case IfrOpcode::Span:
      status = ExprSpan(h, op[2], out);
      break;
    case IfrOpcode::StringRef1:
      out = MakeStringValue(*ReadAt<UINT16>(op, 2));
      break;
    default:
      status = ExprStringRef2(h, out);
      break;
  }
  if (EFI_ERROR(status)) return status;
  return PushExpressionValue(out);
}

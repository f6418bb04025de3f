// EFI_HII_VALUE: the entry of the expression evaluator's value and scope
// stacks. A type byte, then 22 value bytes; numbers are the little-endian
// 64-bit value of the first eight, strings a string id in the first two.
#pragma once

#include "platform/uefi/hii.h"

enum class HiiValueType : UINT8 {
  Uint8 = 0,
  Uint16 = 1,
  Uint32 = 2,
  Uint64 = 3,
  Boolean = 4,
  Time = 5,
  Date = 6,
  String = 7,
  Undefined = 8,
  MapUndefined = 9,  // what the form-map evaluator leaves when it gives up
};

inline constexpr UINTN kHiiValueBytes = 22;

#pragma pack(push, 1)
struct EFI_HII_VALUE {
  HiiValueType Type;
  UINT8 Value[kHiiValueBytes];
};
#pragma pack(pop)
static_assert(sizeof(EFI_HII_VALUE) == 23);

constexpr bool IsNumberType(HiiValueType t) { return t <= HiiValueType::Uint64; }
// Types that arithmetic accepts: the numbers, BOOLEAN, TIME and DATE.
constexpr bool IsArithmeticType(HiiValueType t) { return t <= HiiValueType::Date; }

// A value is zero-filled before it is written, so a small number's upper
// bytes are 0.
inline EFI_HII_VALUE MakeHiiValue(HiiValueType type, UINT64 number = 0) {
  EFI_HII_VALUE v{type, {}};
  __builtin_memcpy(v.Value, &number, sizeof(number));
  return v;
}
inline EFI_HII_VALUE MakeBoolean(bool b) { return MakeHiiValue(HiiValueType::Boolean, b ? 1 : 0); }
inline EFI_HII_VALUE MakeStringValue(EFI_STRING_ID id) { return MakeHiiValue(HiiValueType::String, id); }

inline UINT64 NumberOf(const EFI_HII_VALUE& v) {
  UINT64 n;
  __builtin_memcpy(&n, v.Value, sizeof(n));
  return n;
}
inline EFI_STRING_ID StringIdOf(const EFI_HII_VALUE& v) { return static_cast<EFI_STRING_ID>(NumberOf(v) & 0xFFFF); }

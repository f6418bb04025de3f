#include "engine/text_work.h"

UINTN TextLength(const CHAR16* text) {
  UINTN n = 0;
  while (text[n] != 0) ++n;
  return n;
}

PoolPtr<CHAR16> NewText(UINTN chars) { return AllocateZeroed<CHAR16>(chars + 1); }

PoolPtr<CHAR16> CopyText(const CHAR16* text, UINTN chars) {
  PoolPtr<CHAR16> copy = NewText(chars);
  if (copy && chars != 0) __builtin_memcpy(copy.Get(), text, chars * sizeof(CHAR16));
  return copy;
}

void UpperAscii(CHAR16* text) {
  for (; *text != 0; ++text) {
    if (*text >= u'a' && *text <= u'z') *text = static_cast<CHAR16>(*text - u'a' + u'A');
  }
}

// Small UCS-2 helpers for the evaluator's string operators: pool copies,
// lengths and ASCII case mapping.
#pragma once

#include "platform/owned.h"

UINTN TextLength(const CHAR16* text);
// A zero-filled pool buffer with room for `chars` characters and a NUL.
PoolPtr<CHAR16> NewText(UINTN chars);
PoolPtr<CHAR16> CopyText(const CHAR16* text, UINTN chars);
void UpperAscii(CHAR16* text);

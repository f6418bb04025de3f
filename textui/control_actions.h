// What a key or a click asks of a text control: the result of the key and
// click maps that the POST and boot manager registers on its hooks.
#pragma once

#include "platform/uefi/base.h"

enum class ControlActionCode : UINT32 {
  None = 0,
  Left = 1,
  Right = 2,
  Up = 3,
  Down = 4,
  PageUp = 5,
  PageDown = 6,
  NextField = 7,
  PreviousField = 8,
  Select = 9,
  Plus = 10,
  Minus = 11,
  Backspace = 12,
  Abort = 13,
  Letter = 14,
  Digit = 15,
  KeyK = 16,
  KeyM = 17,
  Home = 18,
  End = 19,
  PointerDismiss = 20,  // 20 to 22 from the click map only
  PointerDrag = 21,
  PointerRelease = 22,
  Space = 24,
};

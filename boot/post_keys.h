// The POST key poll and the maps from keys to control actions.
#pragma once

#include "platform/board/key_code.h"

// Whether an actual shift state satisfies a wanted one: where the wanted
// state holds both keys of a modifier pair, either key will do.
bool KeyDataMatches(UINT32 actual, UINT32 wanted);

// What a key or a click asks of a text control.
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
  Space = 24,
};

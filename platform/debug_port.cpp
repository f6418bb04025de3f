/*
 * Text leaves one byte per port write, and the line and number writers both end in that loop.
 */
#include "platform/debug_port.h"

#include "platform/hardware.h"

void DebugPortWrite(std::string_view text) {
  for (char character : text) IoWrite8(kDebugPort, static_cast<UINT8>(character));
}

void DebugPortLine(std::string_view text) {
  DebugPortWrite(text);
  DebugPortWrite("\n");
}

void DebugPortHex(UINT64 value) {
  constexpr char kDigits[] = "0123456789abcdef";
  char text[2 + 16];
  // Digits fill the buffer from its end, lowest first: 0x1F stores f, then 1, and zero still gives
  // one digit.
  UINTN at = sizeof(text);
  do {
    text[--at] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  text[--at] = 'x';
  text[--at] = '0';
  DebugPortWrite({text + at, sizeof(text) - at});
}

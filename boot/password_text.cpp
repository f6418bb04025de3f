// The password prompt's pieces in text mode: the box, the masked field and
// the message in its place.
#include <algorithm>

#include "boot/passwords.h"
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/strings.h"
#include "platform/board/key_code.h"
#include "platform/owned.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

constexpr UINT8 kBoxAttribute = 0x1F;    // white on blue
constexpr UINT8 kFieldAttribute = 0x71;  // blue on light grey
constexpr UINT32 kBoxPadding = 4;
constexpr UINT32 kTitlePadding = 6;
constexpr UINT32 kScreenMargin = 2;
constexpr UINT32 kBoxRowsBesideTitle = 4;
constexpr UINT32 kFallbackColumns = 80;
constexpr UINT32 kFallbackRows = 24;
constexpr CHAR16 kMaskCharacter = u'*';
constexpr UINTN kKeyPollMicroseconds = 1000;
constexpr CHAR16 kFirstPrintable = 0x20;
constexpr CHAR16 kLastPrintable = 0x7E;

void UseTextScreen() {
  if (ConsoleControl != nullptr) {
    IgnoreStatus(ConsoleControl->SetMode(ConsoleControl, EfiConsoleControlScreenText));
  }
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = SystemTable().ConOut;
  UINTN columns = kFallbackColumns;
  UINTN rows = kFallbackRows;
  const bool known = out != nullptr && out->Mode != nullptr &&
                     !EFI_ERROR(out->QueryMode(out, static_cast<UINTN>(out->Mode->Mode), &columns, &rows));
  if (!known || columns != ScreenColumns || rows != ScreenRows) IgnoreStatus(SetPreferredTextMode());
  ClearGraphicsScreen();
  FlushScreenBuffer();
}

void ResetInput() {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* input = SystemTable().ConIn;
  if (input != nullptr) IgnoreStatus(input->Reset(input, FALSE));
}

void DrawField(std::span<const CHAR16> held, UINTN maxChars, PasswordField at) {
  FillRectangle(at.Column, at.Row, static_cast<UINT32>(maxChars), 1, kFieldAttribute);
  for (UINTN i = 0; i < held.size(); ++i) {
    const CHAR16 mask[] = {kMaskCharacter, 0};
    DrawStringAt(at.Column + static_cast<UINT32>(i), at.Row, mask, kFieldAttribute);
  }
  MarkRowsDirty(at.Row, at.Row);
  FlushScreenBuffer();
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = SystemTable().ConOut;
  if (out == nullptr) return;
  const UINTN cursor = std::min(held.size(), maxChars == 0 ? 0 : maxChars - 1);
  IgnoreStatus(out->SetCursorPosition(out, at.Column + cursor, at.Row));
  IgnoreStatus(out->EnableCursor(out, TRUE));
}

// The next key of the console-in handle; false when none can come.
bool WaitForKey(KeyEventRecord& record) {
  for (;;) {
    auto* keys = HandleProtocolOn<KEY_CODE_PROTOCOL>(SystemTable().ConsoleInHandle, KEY_CODE_PROTOCOL_GUID);
    if (keys == nullptr) return false;
    record = {};
    if (!EFI_ERROR(keys->ReadKey(keys, &record))) {
      if (record.KeyData.Key.ScanCode != SCAN_NULL || record.KeyData.Key.UnicodeChar != CHAR_NULL) return true;
      continue;
    }
    if (keys->WaitForKey == nullptr || EFI_ERROR(WaitForKeyEvent(keys->WaitForKey))) return false;
  }
}

// The Enter that dismisses a message comes from the same keys as the
// password, so that nothing typed ahead goes to the wrong reader.
void WaitForEnter() {
  for (KeyEventRecord record{}; WaitForKey(record);) {
    if (record.KeyData.Key.UnicodeChar == CHAR_CARRIAGE_RETURN) return;
  }
}

}  // namespace

EFI_STATUS WaitForKeyEvent(EFI_EVENT key) {
  UINTN index = 0;
  const EFI_STATUS status = BootServices().WaitForEvent(1, &key, &index);
  if (status != EFI_UNSUPPORTED) return status;
  // The event's own check cannot run at this level either; the caller
  // reads the keyboard again after a short pause.
  IgnoreStatus(BootServices().Stall(kKeyPollMicroseconds));
  return EFI_SUCCESS;
}

PasswordField DrawPasswordBox(EFI_STRING_ID title, UINT32 width) {
  UseTextScreen();
  PoolPtr<CHAR16> text(GetHiiString(kEngineHiiHandleAlias, title, nullptr));
  const UINT32 titleColumns = text ? static_cast<UINT32>(TextCellWidth(text.Get())) : 0;
  UINT32 boxWidth = std::max(width + kBoxPadding, titleColumns + kTitlePadding);
  const UINT32 widest = ScreenColumns - kScreenMargin;
  UINT32 titleLines = 1;
  if (boxWidth >= widest) {
    titleLines = (boxWidth + widest - 1) / widest;
    boxWidth = widest;
  }
  const UINT32 top = (ScreenRows - 5) / 2;
  const UINT32 left = (ScreenColumns - boxWidth - kScreenMargin) / 2;
  const UINT32 height = titleLines + kBoxRowsBesideTitle;
  FillRectangle(left, top, boxWidth, height, kBoxAttribute);
  DrawBoxFrame(left, top, boxWidth, height);
  if (text) DrawWrappedText(left + 2, top + 1, boxWidth - 3, titleLines, text.Get(), kBoxAttribute);
  MarkRowsDirty(top, top + height);
  FlushScreenBuffer();
  return {(ScreenColumns - boxWidth) / 2 + 1, top + titleLines + 1};
}

void ShowPasswordMessage(UINT32 width, EFI_STRING_ID message, PasswordField at, bool waitForEnter) {
  PoolPtr<CHAR16> text(GetHiiString(kEngineHiiHandleAlias, message, nullptr));
  FillRectangle(at.Column, at.Row, width, 1, kBoxAttribute);
  if (text) DrawStringAt(at.Column, at.Row, text.Get(), kBoxAttribute);
  MarkRowsDirty(at.Row, at.Row);
  FlushScreenBuffer();
  if (!waitForEnter) return;
  WaitForEnter();
  const UINT32 columns = text ? static_cast<UINT32>(TextCellWidth(text.Get())) : 0;
  FillRectangle(at.Column, at.Row, columns, 1, kBoxAttribute);
  MarkRowsDirty(at.Row, at.Row);
  FlushScreenBuffer();
}

EFI_STATUS ReadMaskedString(std::span<CHAR16> buffer, UINTN maxChars, PasswordField at) {
  maxChars = std::min(maxChars, buffer.size() - 1);
  std::ranges::fill(buffer, CHAR16{0});
  UINTN held = 0;
  DrawField({}, maxChars, at);
  for (KeyEventRecord record{}; WaitForKey(record);) {
    const CHAR16 character = record.KeyData.Key.UnicodeChar;
    const UINT16 scan = record.KeyData.Key.ScanCode;
    if (character == CHAR_CARRIAGE_RETURN) {
      ResetInput();
      return EFI_SUCCESS;
    }
    if (character == CHAR_NULL && scan == SCAN_ESC) {
      ResetInput();
      std::ranges::fill(buffer, CHAR16{0});
      return EFI_ABORTED;
    }
    if (character == CHAR_BACKSPACE) {
      if (held != 0) buffer[--held] = 0;
    } else if (character >= kFirstPrintable && character <= kLastPrintable) {
      if (held < maxChars) buffer[held++] = character;
    } else if (character == CHAR_NULL && scan == SCAN_NULL) {
      InvalidKeyHook();
    }
    DrawField(buffer.first(held), maxChars, at);
  }
  return EFI_TIMEOUT;
}

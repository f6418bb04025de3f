// The text screens against the fake firmware: the screen state reset around
// each test, an HII font whose glyphs are 8 pixels wide but for the CJK
// ideographs (16), and a console that records what reaches it before the
// fake's own console draws it.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/device_path.h"
#include "platform/uefi/hii_config.h"
#include "platform/uefi/hii_font.h"
#include "tests/firmware/firmware_test.h"

// One call on the console, as the flush made it.
struct ConsoleCall {
  enum Kind { Output, Cursor, Attribute } kind;
  std::u16string text;  // Output
  UINTN column = 0;     // Cursor
  UINTN row = 0;        // Cursor
  UINTN attribute = 0;  // Attribute
};

class RecordingConsole {
 public:
  explicit RecordingConsole(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* real);
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* Protocol() { return &bound_.protocol; }
  std::vector<ConsoleCall> calls;
  std::vector<std::u16string> Outputs() const;

  struct Bound {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL protocol;
    RecordingConsole* owner;
  };
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* real;

 private:
  Bound bound_{};
};

class TextScreenTest : public FirmwareTest {
 protected:
  TextScreenTest();
  void TearDown() override;

  // The fake's graphics output has no device path until a test gives it one.
  void GiveGraphicsOutputADevicePath();
  // Puts the recorder in front of the fake console.
  RecordingConsole& Record();
  // The text that the fake console shows in `row`, trailing blanks cut.
  std::u16string ConsoleRow(UINTN row);
  // The text of a row of the current buffer, trailing blanks cut.
  static std::u16string BufferRow(UINT32 row);

 private:
  EFI_HII_FONT_PROTOCOL font_{};
  EFI_HII_CONFIG_ROUTING_PROTOCOL routing_{};
  EFI_DEVICE_PATH_PROTOCOL display_path_{END_DEVICE_PATH_TYPE, 0xFF, {4, 0}};
  std::unique_ptr<RecordingConsole> recorder_;
};

inline constexpr CHAR16 kIdeograph = u'\u4E2D';

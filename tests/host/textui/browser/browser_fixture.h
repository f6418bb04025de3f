// The text-mode browser over the board's setup data and a main form set
// like the board's in the fake HII database, with a run loop that offers
// each action to the current page, then to the application's function keys
// and hot clicks, and draws the current page after each, as a text-mode
// setup run would.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "board/forms/ifr_builder.h"
#include "engine/ifr_records.h"
#include "platform/uefi/simple_text_in.h"
#include "tests/firmware/hii_package_list_builder.h"
#include "tests/host/textui/text_screen_fixture.h"
#include "textui/action_object.h"

struct KeyPress {
  UINT16 scan = SCAN_NULL;
  CHAR16 character = CHAR_NULL;
};
inline constexpr KeyPress kEnter{SCAN_NULL, CHAR_CARRIAGE_RETURN};
inline constexpr KeyPress kEscapeKey{SCAN_ESC, CHAR_NULL};
inline constexpr KeyPress kUp{SCAN_UP, CHAR_NULL};
inline constexpr KeyPress kDown{SCAN_DOWN, CHAR_NULL};
inline constexpr KeyPress kLeft{SCAN_LEFT, CHAR_NULL};
inline constexpr KeyPress kRight{SCAN_RIGHT, CHAR_NULL};
inline constexpr KeyPress kHome{SCAN_HOME, CHAR_NULL};
inline constexpr KeyPress kEnd{SCAN_END, CHAR_NULL};
inline constexpr KeyPress kPageDown{SCAN_PAGE_DOWN, CHAR_NULL};
inline constexpr KeyPress kPlus{SCAN_NULL, u'+'};
inline constexpr KeyPress kMinus{SCAN_NULL, u'-'};
inline constexpr KeyPress kBackspace{SCAN_NULL, CHAR_BACKSPACE};
inline constexpr KeyPress kTab{SCAN_NULL, CHAR_TAB};
constexpr KeyPress Char(CHAR16 c) { return {SCAN_NULL, c}; }

inline constexpr EFI_GUID kSetupStoreGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};

class BrowserTest : public TextScreenTest {
 protected:
  BrowserTest();
  void TearDown() override;

  // Publishes the forms with their strings and starts the application at
  // the given screen size on page 1.
  void Start(const IfrBuilder& forms, std::span<const HiiStringEntry> strings, UINT32 columns = 100, UINT32 rows = 31);
  void Start(const IfrBuilder& forms, std::initializer_list<HiiStringEntry> strings, UINT32 columns = 100,
             UINT32 rows = 31) {
    Start(forms, std::span(strings.begin(), strings.size()), columns, rows);
  }
  void Press(std::initializer_list<KeyPress> keys);
  // The keys that the modal boxes read next, one an action; once they run
  // out, every further action is Escape, so that no box waits for ever.
  void Script(const std::vector<KeyPress>& keys);
  // The scripted keys not read yet.
  static size_t ScriptLeft();
  // The keys of a text, then Enter.
  static std::vector<KeyPress> Typed(std::u16string_view text);
  void Tick(UINT32 ticks);
  void Draw();
  UINT32 CurrentPage() const;
  // The screen as text, one row a line, trailing blanks cut; and one row.
  std::string ScreenText() const;
  std::u16string Row(UINT32 row) const { return BufferRow(row); }
  bool ScreenShows(std::u16string_view text) const;
  UINT8 AttributeAt(UINT32 column, UINT32 row) const;
  std::vector<UINT8> SetupBytes(UINTN offset, UINTN width) const;
  void SetSetupBytes(UINTN offset, std::vector<UINT8> bytes);

 private:
  std::vector<std::vector<UINT8>> lists_;
};

// The boxes against the fake firmware: the screen fixture with the board's
// key-code input over the fake keyboard and an engine string package that
// holds the button labels and the texts the tests show.
#pragma once

#include "tests/host/textui/text_screen_fixture.h"
#include "textui/action_object.h"
#include "textui/box_controls.h"

inline constexpr EFI_STRING_ID kTitleId = 0x100;
inline constexpr EFI_STRING_ID kShortTextId = 0x101;
inline constexpr EFI_STRING_ID kTallTextId = 0x102;
inline constexpr EFI_STRING_ID kFirstItemId = 0x110;  // "Item 0" and on

class BoxTest : public TextScreenTest {
 protected:
  BoxTest();
  void TearDown() override;

  // An action object that holds one key, as GetAction would leave it.
  ActionObject& Key(UINT16 scanCode, CHAR16 character);
  std::u16string RowText(UINT32 row, UINT32 column, UINT32 cells) const;

 private:
  KEY_CODE_PROTOCOL keys_{};
  ActionObject* action_ = nullptr;
};

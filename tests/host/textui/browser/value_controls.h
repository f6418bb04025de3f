// A main page of value questions over the board's Setup variable, for the
// tests of the browser's value controls: each test builds its questions,
// types keys and reads the field and the stored bytes.
#pragma once

#include <functional>
#include <string>

#include "tests/host/textui/browser/browser_fixture.h"

inline constexpr EFI_VARSTORE_ID kSetupStore = 1;
inline constexpr UINT32 kValueColumn = 37;  // at 100 x 31, from the frame's indent
inline constexpr UINT32 kControlLeft = 3;

enum : EFI_STRING_ID {
  kFormSetTitleString = 1,
  kMainTitleString,
  kFirstPrompt = 0x10,  // prompts kFirstPrompt + i: "Question A", "Question B", ...
  kFirstOption = 0x30,  // option texts kFirstOption + i: "Option 0", "Option 1", ...
};

class ValueControlsTest : public BrowserTest {
 protected:
  // The questions go into the main form, after the Setup varstore.
  void StartQuestions(const std::function<void(IfrBuilder&)>& questions);
  static QuestionSpec Question(UINT32 i, UINT16 offset, UINT8 flags = 0);
  static std::u16string PromptOf(UINT32 i);
  // The screen row of a question, or -1.
  int RowOf(UINT32 question) const;
  // The text right of the value column on the question's row, trailing
  // blanks cut.
  std::u16string FieldOf(UINT32 question) const;
  UINT8 FieldAttribute(UINT32 question, UINT32 cell = 0) const;
  UINT64 Stored(UINT16 offset, UINT16 width) const;
  void Store(UINT16 offset, UINT16 width, UINT64 value);
};

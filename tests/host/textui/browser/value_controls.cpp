#include "tests/host/textui/browser/value_controls.h"

#include <vector>

#include "textui/screen.h"

namespace {

constexpr EFI_GUID kMainFormSet = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_FORM_ID kMainForm = 10001;
constexpr UINT16 kSetupSize = 449;
constexpr UINT32 kQuestions = 8;
constexpr UINT32 kOptions = 8;

}  // namespace

void ValueControlsTest::StartQuestions(const std::function<void(IfrBuilder&)>& questions) {
  IfrBuilder ifr;
  ifr.FormSet(kMainFormSet, kFormSetTitleString).ClassGuid(3, 1).ClassGuid(4, 0);
  ifr.VarStore(kSetupStoreGuid, kSetupStore, kSetupSize, "Setup");
  ifr.Form(kMainForm, kMainTitleString);
  questions(ifr);
  ifr.End().End();
  static std::u16string texts[kQuestions + kOptions];
  std::vector<HiiStringEntry> strings = {{kFormSetTitleString, u"Board"}, {kMainTitleString, u"Main"}};
  for (UINT32 i = 0; i < kQuestions; ++i) {
    texts[i] = PromptOf(i);
    strings.push_back({static_cast<EFI_STRING_ID>(kFirstPrompt + i), texts[i].c_str()});
  }
  for (UINT32 i = 0; i < kOptions; ++i) {
    texts[kQuestions + i] = u"Option " + std::u16string(1, static_cast<char16_t>(u'0' + i));
    strings.push_back({static_cast<EFI_STRING_ID>(kFirstOption + i), texts[kQuestions + i].c_str()});
  }
  Start(ifr, strings);
  // No driver answers for the Setup store here: its cached copy starts
  // all zero.
  SetSetupBytes(0, std::vector<UINT8>(kSetupSize));
  Draw();
}

QuestionSpec ValueControlsTest::Question(UINT32 i, UINT16 offset, UINT8 flags) {
  return {.prompt = static_cast<EFI_STRING_ID>(kFirstPrompt + i),
          .questionId = static_cast<EFI_QUESTION_ID>(0x100 + i),
          .varStoreId = kSetupStore,
          .varOffset = offset,
          .flags = flags};
}

std::u16string ValueControlsTest::PromptOf(UINT32 i) {
  return u"Question " + std::u16string(1, static_cast<char16_t>(u'A' + i));
}

int ValueControlsTest::RowOf(UINT32 question) const {
  const std::u16string prompt = PromptOf(question);
  for (UINT32 row = 3; row < ScreenRows; ++row) {
    if (Row(row).compare(kControlLeft, prompt.size(), prompt) == 0) return static_cast<int>(row);
  }
  return -1;
}

std::u16string ValueControlsTest::FieldOf(UINT32 question) const {
  const int row = RowOf(question);
  if (row < 0) return u"(no row)";
  std::u16string text = Row(static_cast<UINT32>(row));
  if (text.size() <= kControlLeft + kValueColumn) return u"";
  text = text.substr(kControlLeft + kValueColumn);
  // The main frame ends in its border and the help area's.
  const size_t border = text.find(u'\u2502');
  if (border != std::u16string::npos) text.resize(border);
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

UINT8 ValueControlsTest::FieldAttribute(UINT32 question, UINT32 cell) const {
  return AttributeAt(kControlLeft + kValueColumn + cell, static_cast<UINT32>(RowOf(question)));
}

UINT64 ValueControlsTest::Stored(UINT16 offset, UINT16 width) const {
  UINT64 value = 0;
  const std::vector<UINT8> bytes = SetupBytes(offset, width);
  for (UINT32 i = 0; i < width; ++i) value |= static_cast<UINT64>(bytes[i]) << (8 * i);
  return value;
}

void ValueControlsTest::Store(UINT16 offset, UINT16 width, UINT64 value) {
  std::vector<UINT8> bytes(width);
  for (UINT32 i = 0; i < width; ++i) bytes[i] = static_cast<UINT8>(value >> (8 * i));
  SetSetupBytes(offset, bytes);
  Draw();
}

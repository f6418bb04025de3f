// ONE_OF, CHECKBOX and ORDERED_LIST questions in the text-mode browser: the
// shown option, plus and minus, the list opened with Enter, the repair of a
// stored value that no option has, and reordering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/uefi/ifr_opcodes.h"
#include "tests/host/textui/browser/value_controls.h"

namespace {

constexpr UINT16 kOffset = 0x50;
constexpr UINT8 kWordSize = 0x01;  // ONE_OF flags: a two-byte value
constexpr UINT8 kQuadSize = 0x02;  // ... four bytes

struct ChoiceCase {
  const char* name;
  UINT64 initial;
  std::vector<KeyPress> keys;
  std::u16string shown;
  UINT64 stored;
};

EFI_STRING_ID OptionText(UINT32 i) { return static_cast<EFI_STRING_ID>(kFirstOption + i); }

class OneOfTest : public ValueControlsTest, public ::testing::WithParamInterface<ChoiceCase> {
 protected:
  // Options 0, 1 and 2 of one byte.
  void StartOneOf() {
    StartQuestions([](IfrBuilder& ifr) {
      ifr.OneOf(Question(0, kOffset));
      for (UINT32 i = 0; i < 3; ++i) ifr.Option(OptionText(i), i);
      ifr.End();
    });
  }
};

TEST_P(OneOfTest, KeysGiveTheOptionAndTheStoredValue) {
  const ChoiceCase& c = GetParam();
  StartOneOf();
  Store(kOffset, 1, c.initial);
  for (const KeyPress& key : c.keys) Press({key});
  EXPECT_EQ(FieldOf(0), c.shown) << ScreenText();
  EXPECT_EQ(Stored(kOffset, 1), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Keys, OneOfTest,
                         ::testing::Values(ChoiceCase{"Shown", 1, {}, u"[Option 1]", 1},
                                           ChoiceCase{"PlusWraps", 2, {kPlus}, u"[Option 0]", 0},
                                           ChoiceCase{"MinusWraps", 0, {kMinus}, u"[Option 2]", 2},
                                           ChoiceCase{"ListChoice", 1, {kEnter, kDown, kEnter}, u"[Option 2]", 2},
                                           ChoiceCase{"ListEscape", 1, {kEnter, kDown, kEscapeKey}, u"[Option 1]", 1},
                                           ChoiceCase{"ListSameRow", 1, {kEnter, kEnter}, u"[Option 1]", 1}),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(OneOfTest, AnOpenListShowsEveryOptionAndEscapePutsTheScreenBack) {
  StartOneOf();
  const std::string before = ScreenText();
  Press({kEnter});
  for (UINT32 i = 0; i < 3; ++i) {
    EXPECT_TRUE(ScreenShows(u"Option " + std::u16string(1, static_cast<char16_t>(u'0' + i)))) << ScreenText();
  }
  EXPECT_NE(ScreenText(), before);
  Press({kEscapeKey});
  EXPECT_EQ(ScreenText(), before);
}

TEST_F(OneOfTest, AnUnmatchedWideValueIsRepairedWithTheWholeWidth) {
  // Four-byte options without a default: the smallest option is stored in
  // all four bytes.
  StartQuestions([](IfrBuilder& ifr) {
    ifr.OneOf(Question(0, kOffset), kQuadSize)
        .Option(OptionText(1), 0x20000, IfrValueType::Uint32)
        .Option(OptionText(0), 0x10000, IfrValueType::Uint32)
        .End();
  });
  Store(kOffset, 4, 0xFFFFFFFF);
  EXPECT_EQ(FieldOf(0), u"[Option 0]") << ScreenText();
  EXPECT_EQ(Stored(kOffset, 4), 0x10000u);
}

TEST_F(OneOfTest, AOneOfWithoutOptionsStoresNothing) {
  StartQuestions([](IfrBuilder& ifr) { ifr.OneOf(Question(0, kOffset), kWordSize).End(); });
  Store(kOffset, 2, 0x1234);
  Press({kPlus, kMinus, kEnter});
  EXPECT_EQ(Stored(kOffset, 2), 0x1234u);
  EXPECT_EQ(FieldOf(0), u"") << ScreenText();
}

TEST_F(OneOfTest, ACheckboxPlusOnEnabledWrapsToDisabled) {
  StartQuestions([](IfrBuilder& ifr) { ifr.CheckBox(Question(0, kOffset)).End(); });
  Store(kOffset, 1, 1);
  EXPECT_EQ(FieldOf(0), u"[Enabled]") << ScreenText();
  Press({kPlus});
  EXPECT_EQ(FieldOf(0), u"[Disabled]");
  EXPECT_EQ(Stored(kOffset, 1), 0u);
}

class OrderedListTest : public ValueControlsTest {
 protected:
  // Entries 1, 2 and 3 of one byte, three containers.
  void SetUp() override {
    ValueControlsTest::SetUp();
    StartQuestions([](IfrBuilder& ifr) {
      ifr.OrderedList(Question(0, kOffset), 3);
      for (UINT32 i = 1; i <= 3; ++i) ifr.Option(OptionText(i), i);
      ifr.End();
    });
    Store(kOffset, 3, 0x020103);  // 3, 1, 2
  }
  std::u16string Entries() const {
    std::u16string shown;
    const int row = RowOf(0);
    for (int i = 0; i < 3; ++i) {
      shown += Row(static_cast<UINT32>(row + i)).substr(kControlLeft + kValueColumn, 10);
    }
    return shown;
  }
};

TEST_F(OrderedListTest, EntriesShowInTheStoredOrder) {
  EXPECT_EQ(Entries(), u"[Option 3][Option 1][Option 2]") << ScreenText();
}

TEST_F(OrderedListTest, MinusInTheListMovesTheEntryDownAndEscapeStillStores) {
  Press({kEnter, kMinus, kMinus, kMinus, kEscapeKey});
  EXPECT_EQ(Stored(kOffset, 3), 0x030201u);
  EXPECT_EQ(Entries(), u"[Option 1][Option 2][Option 3]") << ScreenText();
}

TEST_F(OrderedListTest, PlusMovesTheSelectedEntryUp) {
  Press({kEnter, kDown, kDown, kPlus, kEnter});
  EXPECT_EQ(Stored(kOffset, 3), 0x010203u);
}

}  // namespace

// NUMERIC questions in the text-mode browser: typed numbers checked against
// the range before they are stored, plus and minus by the step, and the
// value shown by the question's width and display base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ifr_opcodes.h"
#include "tests/host/textui/browser/value_controls.h"

namespace {

constexpr UINT16 kOffset = 0x20;
// The NUMERIC flags: the width in bits 0-1, the display in bits 4-5.
constexpr UINT8 kByte = 0x00;
constexpr UINT8 kWord = 0x01;
constexpr UINT8 kQuad = 0x03;
constexpr UINT8 kSignedDisplay = 0x00;
constexpr UINT8 kUnsignedDisplay = 0x10;
constexpr UINT8 kHexDisplay = 0x20;

struct NumericCase {
  const char* name;
  UINT8 flags;
  UINT64 minimum;
  UINT64 maximum;
  UINT64 step;
  UINT64 initial;  // the stored bytes
  std::vector<KeyPress> keys;
  std::u16string shown;  // the field afterwards
  UINT64 stored;
};

UINT16 WidthOf(UINT8 flags) { return static_cast<UINT16>(1u << (flags & 0x03)); }

class NumericTest : public ValueControlsTest, public ::testing::WithParamInterface<NumericCase> {
 protected:
  void StartNumeric(UINT8 flags, UINT64 minimum, UINT64 maximum, UINT64 step) {
    StartQuestions([&](IfrBuilder& ifr) {
      ifr.Numeric(Question(0, kOffset), minimum, maximum, step, flags).End();
      ifr.Numeric(Question(1, kOffset + 8), 0, 10, 1, kByte | kUnsignedDisplay).End();
    });
  }
};

TEST_P(NumericTest, KeysGiveTheFieldAndTheStoredValue) {
  const NumericCase& c = GetParam();
  StartNumeric(c.flags, c.minimum, c.maximum, c.step);
  const UINT16 width = WidthOf(c.flags);
  Store(kOffset, width, c.initial);
  for (const KeyPress& key : c.keys) Press({key});
  EXPECT_EQ(FieldOf(0), c.shown) << ScreenText();
  EXPECT_EQ(Stored(kOffset, width), c.stored);
}

// The keys of a typed text, then Enter when asked.
std::vector<KeyPress> Typed(std::u16string_view text, bool enter = true) {
  std::vector<KeyPress> keys;
  for (const char16_t c : text) keys.push_back(Char(c));
  if (enter) keys.push_back(kEnter);
  return keys;
}
std::vector<KeyPress> Join(std::vector<KeyPress> first, const std::vector<KeyPress>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NumericTest,
    ::testing::Values(
        // A number above the range is refused and the field shows the old value again.
        NumericCase{"OutOfRange", kByte | kUnsignedDisplay, 0, 255, 1, 7, Typed(u"300"), u"7", 7},
        NumericCase{"InRange", kByte | kUnsignedDisplay, 0, 255, 1, 7, Typed(u"200"), u"200", 200},
        NumericCase{"EmptyIsTheMinimum", kByte | kUnsignedDisplay, 3, 9, 1, 7, {kBackspace, kEnter}, u"3", 3},
        NumericCase{"PlusSteps", kByte | kUnsignedDisplay, 0, 255, 5, 7, {kPlus}, u"12", 12},
        NumericCase{"MinusSteps", kByte | kUnsignedDisplay, 0, 255, 5, 7, {kMinus}, u"2", 2},
        NumericCase{"PlusOnTheMaximum", kByte | kUnsignedDisplay, 0, 255, 1, 255, {kPlus}, u"255", 255},
        NumericCase{"PlusPastTheMaximum", kByte | kUnsignedDisplay, 0, 255, 10, 250, {kPlus}, u"250", 250},
        NumericCase{"MinusBelowZero", kByte | kUnsignedDisplay, 0, 255, 10, 5, {kMinus}, u"5", 5},
        // Escape and Up while typing put back the stored value; nothing is stored.
        NumericCase{
            "EscapeRestores", kByte | kUnsignedDisplay, 0, 255, 1, 7, {Char(u'1'), Char(u'2'), kEscapeKey}, u"7", 7},
        NumericCase{"UpRestores", kByte | kUnsignedDisplay, 0, 255, 1, 7, {Char(u'1'), Char(u'2'), kUp}, u"7", 7},
        // A one-byte field takes four characters; more are not taken.
        NumericCase{"FourCharacters", kByte | kUnsignedDisplay, 0, 9999, 1, 0, Typed(u"12355", false), u"1235", 0},
        // Signed display by the width: 0xF6 is -10; once typing has begun
        // (here with a backspace), a minus sign is typed, not stepped.
        NumericCase{"SignedShown", kByte | kSignedDisplay, 0xEC, 20, 1, 0xF6, {}, u"-10", 0xF6},
        NumericCase{"SignedTyped", kByte | kSignedDisplay, 0xEC, 20, 1, 0, Join({kBackspace}, Typed(u"-5")), u"-5",
                    0xFB},
        NumericCase{"TwoMinusSigns", kByte | kSignedDisplay, 0xEC, 20, 1, 0, Join({kBackspace}, Typed(u"--5")), u"-20",
                    0xEC},
        NumericCase{"SignedBelowRange", kByte | kSignedDisplay, 0xEC, 20, 1, 0, Join({kBackspace}, Typed(u"-30")), u"0",
                    0},
        NumericCase{"SignedMinusStep", kByte | kSignedDisplay, 0xEC, 20, 5, 0xEE, {kMinus}, u"-18", 0xEE},
        NumericCase{"SignedPlusStep", kByte | kSignedDisplay, 0xEC, 20, 5, 0xEE, {kPlus}, u"-13", 0xF3},
        // A negative bound of a wider question is no large unsigned number.
        NumericCase{"SignedWordInRange", kWord | kSignedDisplay, 0xFC18, 1000, 1, 0xFC18, {}, u"-1000", 0xFC18},
        // Hexadecimal takes both cases and shows lower-case digits.
        NumericCase{"Hexadecimal", kByte | kHexDisplay, 0, 255, 1, 0, Typed(u"aB"), u"ab", 0xAB},
        NumericCase{"HexRefusesOtherLetters", kByte | kHexDisplay, 0, 255, 1, 0x1F, {Char(u'g')}, u"1f", 0x1F},
        NumericCase{"DecimalRefusesLetters", kByte | kUnsignedDisplay, 0, 255, 1, 4, {Char(u'a')}, u"4", 4},
        // A 64-bit value prints whole and unsigned.
        NumericCase{"WidestUnsigned",
                    kQuad | kUnsignedDisplay,
                    0,
                    ~UINT64{0},
                    1,
                    ~UINT64{0},
                    {},
                    u"18446744073709551615",
                    ~UINT64{0}},
        NumericCase{"WidestTypedOverflow", kQuad | kUnsignedDisplay, 0, ~UINT64{0}, 1, 9,
                    Typed(u"18446744073709551616"), u"9", 9}),
    [](const ::testing::TestParamInfo<NumericCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class NumericFocusTest : public ValueControlsTest {
 protected:
  void SetUp() override {
    ValueControlsTest::SetUp();
    StartQuestions([](IfrBuilder& ifr) {
      ifr.Numeric(Question(0, kOffset), 0, 99, 1, kByte | kUnsignedDisplay).End();
      ifr.Numeric(Question(1, kOffset + 1), 0, 99, 1, kByte | kUnsignedDisplay).End();
      ifr.Numeric(Question(2, kOffset + 2, kQuestionReadOnly), 0, 99, 1, kByte | kUnsignedDisplay).End();
    });
  }
  bool Focused(UINT32 question) const {
    return (AttributeAt(kControlLeft, static_cast<UINT32>(RowOf(question))) & 0x0F) == 0x0F;
  }
};

TEST_F(NumericFocusTest, TheFirstUpWhileTypingOnlyCancelsTheTyping) {
  Press({kDown});
  ASSERT_TRUE(Focused(1)) << ScreenText();
  Press({Char(u'4'), Char(u'2')});
  EXPECT_EQ(FieldOf(1), u"42");
  Press({kUp});
  EXPECT_EQ(FieldOf(1), u"0");
  EXPECT_TRUE(Focused(1));
  Press({kUp});
  EXPECT_TRUE(Focused(0)) << ScreenText();
  EXPECT_EQ(Stored(kOffset + 1, 1), 0u);
}

TEST_F(NumericFocusTest, AReadOnlyQuestionTakesNoKeys) {
  Store(kOffset + 2, 1, 5);
  Press({kDown, kDown});
  ASSERT_TRUE(Focused(2)) << ScreenText();
  Press({Char(u'7'), kEnter, kPlus});
  EXPECT_EQ(FieldOf(2), u"5");
  EXPECT_EQ(Stored(kOffset + 2, 1), 5u);
}

}  // namespace

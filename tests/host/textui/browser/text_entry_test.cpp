// STRING and PASSWORD questions in the text-mode browser, edited in the
// edit box that Enter opens; the box reads scripted keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/variables.h"
#include "platform/uefi/ifr_opcodes.h"
#include "tests/host/textui/browser/value_controls.h"
#include "textui/postmanager.h"

namespace {

constexpr UINT16 kStringOffset = 0x80;
constexpr UINT8 kStringMin = 4, kStringMax = 8;
constexpr UINT16 kStringWidth = 2 * kStringMax;

class StringTest : public ValueControlsTest {
 protected:
  void SetUp() override {
    ValueControlsTest::SetUp();
    StartQuestions([](IfrBuilder& ifr) { ifr.String(Question(0, kStringOffset), kStringMin, kStringMax).End(); });
    StoreText(u"hello");
  }
  void StoreText(std::u16string_view text) {
    std::vector<UINT8> bytes(kStringWidth);
    for (size_t i = 0; i < text.size(); ++i) {
      bytes[2 * i] = static_cast<UINT8>(text[i]);
      bytes[2 * i + 1] = static_cast<UINT8>(text[i] >> 8);
    }
    SetSetupBytes(kStringOffset, bytes);
    Draw();
  }
  std::vector<UINT8> StoredBytes() const { return SetupBytes(kStringOffset, kStringWidth); }
  static std::vector<UINT8> TextBytes(std::u16string_view text) {
    std::vector<UINT8> bytes(kStringWidth);
    for (size_t i = 0; i < text.size(); ++i) bytes[2 * i] = static_cast<UINT8>(text[i]);
    return bytes;
  }
  static std::vector<KeyPress> Erase(int count) { return std::vector<KeyPress>(count, kBackspace); }
};

std::vector<KeyPress> Join(std::vector<KeyPress> first, const std::vector<KeyPress>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

TEST_F(StringTest, ATypedTextIsStoredZeroFilledAtTheQuestionsWidth) {
  EXPECT_EQ(FieldOf(0), u"hello");
  Script(Join(Erase(5), Typed(u"abcdef")));
  Press({kEnter});
  EXPECT_EQ(StoredBytes(), TextBytes(u"abcdef"));
  EXPECT_EQ(FieldOf(0), u"abcdef") << ScreenText();
}

TEST_F(StringTest, ATextShorterThanMinSizeIsRefusedAndAnEmptyOneIsTaken) {
  Script(Join(Erase(5), Typed(u"abc")));
  Press({kEnter});
  EXPECT_EQ(StoredBytes(), TextBytes(u"hello"));
  Script(Join(Erase(5), {kEnter}));
  Press({kEnter});
  EXPECT_EQ(StoredBytes(), TextBytes(u""));
}

TEST_F(StringTest, EscapeInTheBoxKeepsTheText) {
  Script({Char(u'x'), kEscapeKey});
  Press({kEnter});
  EXPECT_EQ(StoredBytes(), TextBytes(u"hello"));
  EXPECT_EQ(FieldOf(0), u"hello");
}

// A password of the password record's store (variable 5): stored encoded,
// upper-cased, at the question's full width.
constexpr EFI_GUID kPasswordStoreGuid = {0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
constexpr EFI_VARSTORE_ID kPasswordStore = 5;
constexpr UINT32 kPasswordVariable = 5;
constexpr UINT16 kPasswordMax = 10;
constexpr UINT16 kPasswordBytes = 2 * kPasswordMax;
constexpr UINT16 kRecordSize = 81;

class PasswordTest : public ValueControlsTest {
 protected:
  void SetUp() override {
    ValueControlsTest::SetUp();
    StartPassword(QuestionFlags());
  }
  virtual UINT8 QuestionFlags() const { return 0; }
  void StartPassword(UINT8 flags) {
    fake.Variables().Put(u"VTLQDMSetup", kPasswordStoreGuid, std::vector<UINT8>(kRecordSize));
    StartQuestions([flags](IfrBuilder& ifr) {
      ifr.VarStore(kPasswordStoreGuid, kPasswordStore, kRecordSize, "VTLQDMSetup");
      ifr.Password({.prompt = kFirstPrompt,
                    .questionId = 0x200,
                    .varStoreId = kPasswordStore,
                    .varOffset = 0,
                    .flags = flags},
                   3, kPasswordMax)
          .End();
    });
  }
  std::vector<UINT8> Stored() const {
    std::vector<UINT8> bytes(kPasswordBytes);
    EXPECT_EQ(GetVariableBytes(kPasswordVariable, 0, kPasswordBytes, bytes.data(), false), EFI_SUCCESS);
    return bytes;
  }
  // The stored form of a password: upper-cased, zero-filled, encoded.
  static std::vector<UINT8> Encoded(std::u16string_view text) {
    std::vector<CHAR16> chars(kPasswordMax + 1);
    for (size_t i = 0; i < text.size(); ++i) chars[i] = text[i];
    UpperCaseString(chars.data(), kPasswordMax);
    EncodePassword(chars.data(), kPasswordBytes);
    std::vector<UINT8> bytes(kPasswordBytes);
    __builtin_memcpy(bytes.data(), chars.data(), kPasswordBytes);
    return bytes;
  }
  void SetPassword(std::u16string_view text) {
    const std::vector<UINT8> bytes = Encoded(text);
    ASSERT_EQ(SetVariableBytes(kPasswordVariable, 0, kPasswordBytes, bytes.data()), EFI_SUCCESS);
  }
};

TEST_F(PasswordTest, ANewPasswordIsStoredEncodedAtTheFullWidth) {
  Script(Join(Typed(u"abc"), Typed(u"ABC")));
  Press({kEnter});
  EXPECT_EQ(ScriptLeft(), 0u);
  EXPECT_EQ(Stored(), Encoded(u"abc"));
  EXPECT_NE(Stored(), std::vector<UINT8>(kPasswordBytes));
}

TEST_F(PasswordTest, AWrongCurrentPasswordAsksNothingMore) {
  SetPassword(u"abc");
  Script(Join(Typed(u"xyz"), Join(Typed(u"new"), Typed(u"new"))));
  Press({kEnter});
  // Only the current password was read.
  EXPECT_EQ(ScriptLeft(), 8u);
  EXPECT_EQ(Stored(), Encoded(u"abc"));
}

TEST_F(PasswordTest, TheRightCurrentPasswordLetsItChange) {
  SetPassword(u"abc");
  Script(Join(Typed(u"ABC"), Join(Typed(u"newer"), Typed(u"newer"))));
  Press({kEnter});
  EXPECT_EQ(ScriptLeft(), 0u);
  EXPECT_EQ(Stored(), Encoded(u"newer"));
}

TEST_F(PasswordTest, ATooShortOrUnconfirmedPasswordIsNotStored) {
  Script(Typed(u"ab"));
  Press({kEnter});
  EXPECT_EQ(Stored(), std::vector<UINT8>(kPasswordBytes));
  Script(Join(Typed(u"abcd"), Typed(u"abce")));
  Press({kEnter});
  EXPECT_EQ(ScriptLeft(), 0u);
  EXPECT_EQ(Stored(), std::vector<UINT8>(kPasswordBytes));
}

class ReadOnlyPasswordTest : public PasswordTest {
 protected:
  UINT8 QuestionFlags() const override { return kQuestionReadOnly; }
};

TEST_F(ReadOnlyPasswordTest, AReadOnlyPasswordOpensNoDialog) {
  Script(Join(Typed(u"abc"), Typed(u"abc")));
  Press({kEnter});
  EXPECT_EQ(ScriptLeft(), 8u);
  EXPECT_EQ(Stored(), std::vector<UINT8>(kPasswordBytes));
}

}  // namespace

// The stored form of setup passwords.
#include <gtest/gtest.h>

#include <array>

#include "build_settings.h"
#include "textui/postmanager.h"

namespace {

TEST(PasswordEncoding, UpperCasesThenScramblesEachCharacterByItsPosition) {
  std::array<CHAR16, 5> text = {u'a', u'b', u'c', u'd', 0};
  EncodePassword(text.data(), 3 * sizeof(CHAR16));
  for (UINT16 i = 0; i < 3; ++i) {
    EXPECT_EQ(text[i], static_cast<CHAR16>((u'A' + i) ^ static_cast<UINT16>((i + 1) * kPasswordEncodingKey)));
  }
  EXPECT_NE(text[0] ^ u'A', text[1] ^ u'B');
  // Only the characters that the length covers: an odd byte is not one.
  EXPECT_EQ(text[3], u'd');
}

TEST(PasswordEncoding, UpperCaseStringTouchesOnlyLettersInItsCount) {
  std::array<CHAR16, 6> text = {u'a', u'1', u'z', u'{', u'q', 0};
  UpperCaseString(text.data(), 4);
  EXPECT_EQ(std::u16string(text.data()), u"A1Z{q");
}

}  // namespace

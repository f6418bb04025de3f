#include "engine/config_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/firmware/firmware_test.h"

namespace {

using Bytes = std::vector<UINT8>;

Bytes DecodeHex(std::u16string_view text) {
  UINTN size = 0;
  UINTN digits = 0;
  if (HexStringToBuffer(nullptr, &size, text, &digits) != EFI_BUFFER_TOO_SMALL) return {};
  Bytes out(size);
  EXPECT_EQ(HexStringToBuffer(out.data(), &size, text, &digits), EFI_SUCCESS);
  return out;
}

TEST(ConfigHex, DigitsReadBackAsOneLittleEndianNumber) {
  struct Case {
    std::u16string_view text;
    Bytes bytes;
  };
  const Case cases[] = {
      {u"1234", {0x34, 0x12}}, {u"abc", {0xBC, 0x0A}},  {u"ABC&WIDTH=2", {0xBC, 0x0A}},
      {u"0", {0x00}},          {u"fF00", {0x00, 0xFF}}, {u"&OFFSET", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeHex(c.text), c.bytes) << std::string(c.text.begin(), c.text.end());
}

TEST(ConfigHex, ShortBufferLearnsTheSize) {
  UINT8 one = 0xEE;
  UINTN size = 1;
  UINTN digits = 0;
  EXPECT_EQ(HexStringToBuffer(&one, &size, u"123456", &digits), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(digits, 6u);
  EXPECT_EQ(one, 0xEE);
}

TEST(ConfigHex, NameValueStringsAndNames) {
  UINT8 text[8] = {};
  UINTN size = sizeof(text);
  UINTN digits = 0;
  ASSERT_EQ(DecodeNameValueString(text, &size, u"004100620063", &digits), EFI_SUCCESS);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(Bytes(text, text + 6), (Bytes{'A', 0, 'b', 0, 'c', 0}));

  CHAR16 name[4];
  UINTN count = 4;
  ASSERT_EQ(DecodeConfigName(u"00530065007400750070", &count, name), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"Set");
  EXPECT_EQ(count, 4u);

  UINT8 bytes[3] = {};
  HexTextToBytes(u"12aB5", 5, bytes);
  EXPECT_EQ(Bytes(bytes, bytes + 3), (Bytes{0x12, 0xAB, 0x05}));
}

class ConfigTextBuild : public FirmwareTest {};

TEST_F(ConfigTextBuild, FormsOfEachElement) {
  ConfigText text;
  const UINT8 path[] = {0x7F, 0xFF, 0x04, 0x00};
  const UINT8 value[] = {0x34, 0x12, 0xAB};
  text.AppendNameDigits(u"Setup").Append(u"|").AppendBytes(path).Append(u"|").AppendNumber(0x1C0);
  text.Append(u"|").AppendNumber(0).Append(u"|").AppendValueDigits(value).Append(u"|").AppendStringValueDigits(u"Az");
  ASSERT_TRUE(text.Ok());
  EXPECT_EQ(text.View(), u"00530065007400750070|7fff0400|1c0|0|AB1234|0041007A");
  EXPECT_EQ(text.SizeInBytes(), (text.View().size() + 1) * 2);
}

TEST_F(ConfigTextBuild, FailedGrowthSticks) {
  ConfigText text;
  fake.FailAllocation(1);
  text.Append(u"GUID=");
  text.Append(u"x");
  EXPECT_FALSE(text.Ok());
  EXPECT_FALSE(text.Release());
}

TEST(ConfigResponse, ElementsMustAppearInOrder) {
  struct Case {
    std::u16string_view response;
    bool block;
    bool accepted;
  };
  const Case cases[] = {
      {u"GUID=00&NAME=00&PATH=00&OFFSET=0&WIDTH=2&VALUE=1234", true, true},
      {u"GUID=00&NAME=00&PATH=00&Speed=0012&", false, true},
      {u"GUID=00&NAME=00&OFFSET=0&WIDTH=2&VALUE=1234", true, false},
      {u"GUID=00&PATH=00&NAME=00&OFFSET=0&WIDTH=2&VALUE=1234", true, false},
      {u"GUID=00&NAME=00&PATH=00&OFFSET=0&VALUE=12&WIDTH=1", true, false},
      {u"NAME=00&GUID=00&PATH=00", false, false},
      {u"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWellFormedResponse(c.response, c.block), c.accepted)
        << std::string(c.response.begin(), c.response.end());
  }
  EXPECT_EQ(NameValueElement(u"&Speedy=1&Speed=0012&", u"Speed"), u"0012");
  EXPECT_FALSE(NameValueElement(u"&Speedy=1", u"Speed"));
}

TEST(ConfigResponse, StripRemovesEveryValue) {
  std::u16string text = u"GUID=0&OFFSET=0&WIDTH=2&VALUE=1234&OFFSET=2&WIDTH=1&VALUE=5";
  text.push_back(0);
  StripConfigValues(text.data(), text.size() * sizeof(CHAR16));
  EXPECT_EQ(std::u16string(text.c_str()), u"GUID=0&OFFSET=0&WIDTH=2&OFFSET=2&WIDTH=1");
}

}  // namespace

#include "boot/load_option.h"

#include <gtest/gtest.h>

#include "tests/host/boot/boot_fixture.h"

namespace {

const std::vector<UINT8> kPath = PathOf({FileNode(u"\\a.efi")});

std::vector<UINT8> WithLength(std::vector<UINT8> option, UINT16 length) {
  option[4] = static_cast<UINT8>(length);
  option[5] = static_cast<UINT8>(length >> 8);
  return option;
}

struct MalformedCase {
  const char* name;
  std::vector<UINT8> bytes;
};

TEST(LoadOption, RefusesMalformedOptions) {
  const std::vector<UINT8> good = LoadOptionBytes(1, u"Disk", kPath);
  std::vector<UINT8> unterminated = {1, 0, 0, 0, 0, 0, 'D', 0, 'i', 0};
  std::vector<UINT8> shortNode = LoadOptionBytes(1, u"D", {0x04, 0x04, 0x02, 0x00, 0x7F, 0xFF, 0x04, 0x00});
  std::vector<UINT8> noEnd = LoadOptionBytes(1, u"D", Node(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, {'a', 0}));
  const MalformedCase cases[] = {
      {"under six bytes", {1, 0, 0, 0, 4}},
      {"unterminated description", unterminated},
      {"path list past the end", WithLength(good, static_cast<UINT16>(kPath.size() + 1))},
      {"node length below 4", shortNode},
      {"no end node", noEnd},
      {"empty path list", WithLength(LoadOptionBytes(1, u"D", {}), 0)},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseLoadOption(c.bytes)) << c.name;
}

TEST(LoadOption, SplitsDescriptionPathsAndOptionalData) {
  const std::vector<UINT8> second = PathOf({FileNode(u"\\b")});
  std::vector<UINT8> paths = kPath;
  paths.insert(paths.end(), second.begin(), second.end());
  const std::vector<UINT8> bytes = LoadOptionBytes(0x9, u"Disk", paths, {0xAA, 0xBB, 0xCC});
  auto option = ParseLoadOption(bytes);
  ASSERT_TRUE(option);
  EXPECT_EQ(option->Attributes, 0x9u);
  EXPECT_EQ(option->Description.size(), 10u);
  EXPECT_EQ(option->FilePathList.size(), paths.size());
  EXPECT_EQ(std::vector<UINT8>(option->OptionalData.begin(), option->OptionalData.end()),
            (std::vector<UINT8>{0xAA, 0xBB, 0xCC}));
  EXPECT_EQ(MeasureDevicePath(option->FilePathList), kPath.size());
}

TEST(LoadOption, ReadsFourHexDigitsOfEitherCase) {
  EXPECT_EQ(ParseHexNumber4(u"000a"), 0x000A);
  EXPECT_EQ(ParseHexNumber4(u"BEEF"), 0xBEEF);
  EXPECT_FALSE(ParseHexNumber4(u"000G"));
}

}  // namespace

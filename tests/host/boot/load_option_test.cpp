#include "boot/load_option.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<UINT8> kFilePath = {0x04, 0x04, 0x08, 0x00, 'a', 0, 0, 0, 0x7F, 0xFF, 0x04, 0x00};
}
TEST(LoadOption, Dummy) { EXPECT_TRUE(ParseHexNumber4(u"00aF")); }

// The front end's string reader with one reusable buffer: it grows the
// buffer only when a string does not fit.
#include <gtest/gtest.h>

#include <string>

#include "frontend/system_info.h"
#include "platform/owned.h"
#include "tests/host/engine/strings_fixture.h"

namespace {

using HiiStringReallocTest = EngineStringsTest;

TEST_F(HiiStringReallocTest, OneBufferServesEveryRead) {
  UINTN size = 99;  // forgotten for a NULL buffer
  CHAR16* buffer = nullptr;
  ASSERT_EQ(GetHiiStringRealloc(EngineHiiHandle, 1, &size, &buffer), EFI_SUCCESS);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(std::u16string(buffer), u"English");
  EXPECT_EQ(size, sizeof(u"English"));
  // A longer string takes a new buffer of its size.
  ASSERT_EQ(GetHiiStringRealloc(EngineHiiHandle, 4, &size, &buffer), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(buffer), u"Version %x.%02x.%04x. (C) %04x");
  // A shorter one fits where the longer was.
  CHAR16* const grown = buffer;
  size = sizeof(u"Version %x.%02x.%04x. (C) %04x");
  ASSERT_EQ(GetHiiStringRealloc(EngineHiiHandle, 1, &size, &buffer), EFI_SUCCESS);
  EXPECT_EQ(buffer, grown);
  EXPECT_EQ(std::u16string(buffer), u"English");
  EXPECT_TRUE(EFI_ERROR(GetHiiStringRealloc(EngineHiiHandle, 0x7777, &size, &buffer)));
  FreePoolBlock(buffer);
  EXPECT_EQ(GetHiiStringRealloc(EngineHiiHandle, 1, nullptr, &buffer), EFI_INVALID_PARAMETER);
}

}  // namespace

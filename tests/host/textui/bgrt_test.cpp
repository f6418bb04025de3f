// The BGRT that the firmware receives: its layout and sum, the bitmap it
// points at, the displayed bit cleared when the logo goes, and the table
// as the ACPI disassembler reads it.
#include "textui/bgrt.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/memory.h"
#include "engine/upcalls.h"
#include "platform/uefi/acpi_table.h"
#include "tests/host/textui/text_screen_fixture.h"
#include "textui/graphics.h"

namespace {

// Keeps every table it is given, as the firmware keeps its own copies.
struct RecordingAcpiTables {
  EFI_ACPI_TABLE_PROTOCOL protocol;
  std::vector<std::vector<UINT8>> installed;
  std::vector<UINTN> uninstalled;
  bool refuse = false;
};

RecordingAcpiTables& Tables(EFI_ACPI_TABLE_PROTOCOL* self) { return *reinterpret_cast<RecordingAcpiTables*>(self); }

EFI_STATUS EFIAPI InstallTable(EFI_ACPI_TABLE_PROTOCOL* self, const void* table, UINTN size, UINTN* key) {
  RecordingAcpiTables& tables = Tables(self);
  if (tables.refuse) return EFI_OUT_OF_RESOURCES;
  const auto* bytes = static_cast<const UINT8*>(table);
  tables.installed.emplace_back(bytes, bytes + size);
  *key = tables.installed.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UninstallTable(EFI_ACPI_TABLE_PROTOCOL* self, UINTN key) {
  Tables(self).uninstalled.push_back(key);
  return EFI_SUCCESS;
}

UINT8 Sum(const std::vector<UINT8>& bytes) {
  UINT8 sum = 0;
  for (UINT8 byte : bytes) sum = static_cast<UINT8>(sum + byte);
  return sum;
}

template <typename T>
T Read(const std::vector<UINT8>& bytes, UINTN offset) {
  T value{};
  __builtin_memcpy(&value, &bytes[offset], sizeof value);
  return value;
}

class BgrtTest : public TextScreenTest {
 protected:
  BgrtTest() {
    acpi_.protocol = {InstallTable, UninstallTable};
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(fake.BootServices()->InstallProtocolInterface(&handle, &EFI_ACPI_TABLE_PROTOCOL_GUID,
                                                            EFI_NATIVE_INTERFACE, &acpi_.protocol),
              EFI_SUCCESS);
    GiveGraphicsOutputADevicePath();
    LocateGraphicsOutput();
  }
  void TearDown() override {
    IgnoreStatus(FreePoolAndClear(&bitmap_));
    TextScreenTest::TearDown();
  }
  // Draws a 64 x 32 logo in the middle with tracking on and installs its table.
  void InstallLogo() {
    std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> logo(64 * 32, {0x2D, 0x2C, 0x2B, 0});
    LogoTracking.Count = 1;
    BltImageAtPosition({logo.data(), 64, 32, 64}, ImagePosition::Centre, 0, 0);
    bitmap_ = CaptureLogoAreaAsBmp();
    ASSERT_NE(bitmap_, nullptr);
    const PixelRect area = TrackedLogoArea();
    InstallBgrtTable(bitmap_, static_cast<UINT32>(area.X), static_cast<UINT32>(area.Y));
  }

  RecordingAcpiTables acpi_{};
  UINT8* bitmap_ = nullptr;
};

TEST_F(BgrtTest, TheInstalledTableSumsToZeroAndPointsAtTheLogoBitmap) {
  InstallLogo();
  ASSERT_EQ(acpi_.installed.size(), 1u);
  const std::vector<UINT8>& table = acpi_.installed[0];
  ASSERT_EQ(table.size(), 56u);
  EXPECT_EQ(std::string(table.begin(), table.begin() + 4), "BGRT");
  EXPECT_EQ(Read<UINT32>(table, 4), 56u);
  EXPECT_EQ(Sum(table), 0);
  EXPECT_EQ(table[38], kBgrtDisplayed);
  EXPECT_EQ(table[39], 0);  // a bitmap
  const auto* bitmap = reinterpret_cast<const UINT8*>(Read<UINT64>(table, 40));
  ASSERT_EQ(bitmap, bitmap_);
  EXPECT_EQ(bitmap[0], 'B');
  EXPECT_EQ(bitmap[1], 'M');
  const PixelRect area = TrackedLogoArea();
  EXPECT_EQ(Read<UINT32>(table, 48), area.X);
  EXPECT_EQ(Read<UINT32>(table, 52), area.Y);
  INT32 width = 0;
  INT32 height = 0;
  __builtin_memcpy(&width, bitmap + 18, 4);
  __builtin_memcpy(&height, bitmap + 22, 4);
  EXPECT_EQ(static_cast<UINT64>(width), area.Width);
  EXPECT_EQ(static_cast<UINT64>(height), area.Height);
  EXPECT_EQ(area.Width, 64u);
}

TEST_F(BgrtTest, InvalidatedTwiceTheStatusIsClearAndTheSumStaysZero) {
  InstallLogo();
  InvalidateBgrt();
  InvalidateBgrt();
  ASSERT_EQ(acpi_.installed.size(), 2u);  // the second call had nothing to change
  EXPECT_EQ(acpi_.uninstalled, std::vector<UINTN>{1});
  const std::vector<UINT8>& table = acpi_.installed.back();
  EXPECT_EQ(table[38], 0);
  EXPECT_EQ(Sum(table), 0);
}

TEST_F(BgrtTest, AFailedInstallKeepsTheTableBeforeAndNoProtocolMeansNoTable) {
  InstallLogo();
  acpi_.refuse = true;
  InstallBgrtTable(bitmap_, 1, 2);
  acpi_.refuse = false;
  InvalidateBgrt();  // acts on the first table, still the installed one
  ASSERT_EQ(acpi_.installed.size(), 2u);
  EXPECT_EQ(Read<UINT32>(acpi_.installed.back(), 48), Read<UINT32>(acpi_.installed.front(), 48));
  EFI_HANDLE handle = fake.Protocols().HandlesWith(EFI_ACPI_TABLE_PROTOCOL_GUID).front();
  ASSERT_EQ(fake.BootServices()->UninstallProtocolInterface(handle, &EFI_ACPI_TABLE_PROTOCOL_GUID, &acpi_.protocol),
            EFI_SUCCESS);
  InstallBgrtTable(bitmap_, 1, 2);
  EXPECT_EQ(acpi_.installed.size(), 2u);
}

// The disassembler of the ACPI tools reads the table as its own.
TEST_F(BgrtTest, TheAcpiDisassemblerReadsTheTable) {
  if (std::system("command -v iasl > /dev/null 2>&1") != 0) GTEST_SKIP() << "iasl is not installed";
  InstallLogo();
  char folder[] = "/tmp/bgrt-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dat = std::string(folder) + "/bgrt.dat";
  {
    std::ofstream out(dat, std::ios::binary);
    out.write(reinterpret_cast<const char*>(acpi_.installed[0].data()), 56);
  }
  const std::string command = "cd " + std::string(folder) + " && iasl -d bgrt.dat > log.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream dsl(std::string(folder) + "/bgrt.dsl");
  std::stringstream text;
  text << dsl.rdbuf();
  const std::string listing = text.str();
  EXPECT_NE(listing.find("Boot Graphics Resource Table"), std::string::npos) << listing;
  EXPECT_NE(listing.find("KORVIN"), std::string::npos);
  EXPECT_NE(listing.find("Displayed : 1"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("Invalid checksum"), std::string::npos) << listing;
  EXPECT_EQ(std::system(("rm -rf " + std::string(folder)).c_str()), 0);
}

}  // namespace

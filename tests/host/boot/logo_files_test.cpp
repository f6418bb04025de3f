// The POST screens' pictures: a raw section from the volume that has it,
// and pictures scaled up and down.
#include <gtest/gtest.h>

#include <vector>

#include "platform/uefi/firmware_volume2.h"
#include "tests/firmware/firmware_test.h"
#include "textui/boot_upcalls.h"

namespace {

constexpr EFI_GUID kLogo = {0x1B2C3D4E, 0x5F60, 0x4172, {0x83, 0x94, 0xA5, 0xB6, 0xC7, 0xD8, 0xE9, 0xFA}};
constexpr EFI_FV_FILETYPE kFreeformFile = 0x02;
constexpr EFI_GUID kMissing = {0x0A0B0C0D, 0x0E0F, 0x4010, {0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8}};

class LogoFilesTest : public FirmwareTest {
 protected:
  EFI_HANDLE* VolumeHandles(UINTN& count) {
    EFI_HANDLE* handles = nullptr;
    EXPECT_EQ(fake.BootServices()->LocateHandleBuffer(ByProtocol, &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, nullptr, &count,
                                                      &handles),
              EFI_SUCCESS);
    return handles;
  }
};

TEST_F(LogoFilesTest, RawSectionComesFromTheVolumeAndTheHandlesAreFreed) {
  fake.Volume().AddFile(kLogo, kFreeformFile);
  fake.Volume().AddSection(kLogo, EFI_SECTION_RAW, {'B', 'M', 1, 2});
  UINTN count = 0;
  void* data = nullptr;
  UINTN size = 0;
  EFI_HANDLE* handles = VolumeHandles(count);
  ASSERT_EQ(ReadFirmwareVolumeFile(kLogo, &data, &size, count, handles), EFI_SUCCESS);
  ASSERT_EQ(size, 4u);
  EXPECT_EQ(static_cast<const UINT8*>(data)[1], 'M');
  IgnoreStatus(fake.BootServices()->FreePool(data));
  handles = VolumeHandles(count);
  EXPECT_EQ(ReadFirmwareVolumeFile(kMissing, &data, &size, count, handles), EFI_NOT_FOUND);
  EXPECT_EQ(data, nullptr);
}

EFI_GRAPHICS_OUTPUT_BLT_PIXEL Grey(UINT8 level) { return {.Blue = level, .Green = level, .Red = level, .Reserved = 0}; }

// A 2 x 2 picture to 3 x 3 keeps its corners and puts the means between
// them; to 1 x 1 it keeps the first pixel; the same size is a copy.
TEST_F(LogoFilesTest, BilinearScaleKeepsCornersAndBlendsBetweenThem) {
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL source[] = {Grey(0), Grey(200), Grey(100), Grey(50)};
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> out(9);
  ScaleImageBilinear(source, 2, 2, out.data(), 3, 3);
  const UINT8 expected[] = {0, 100, 200, 50, 87, 125, 100, 75, 50};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i].Green, expected[i], 1) << i;
  ScaleImageBilinear(source, 2, 2, out.data(), 1, 1);
  EXPECT_EQ(out[0].Red, 0);
  ScaleImageBilinear(source, 2, 2, out.data(), 2, 2);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(out[i].Blue, source[i].Blue);
  // A long thin picture is read only within its own pixels.
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL line[] = {Grey(10), Grey(20), Grey(30)};
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> tall(7 * 5);
  ScaleImageBilinear(line, 3, 1, tall.data(), 7, 5);
  EXPECT_EQ(tall.back().Red, 30);
  EXPECT_EQ(tall[3].Red, 20);
}

}  // namespace

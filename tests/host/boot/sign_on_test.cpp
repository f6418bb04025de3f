#include <gtest/gtest.h>

#include <vector>

#include "boot/bootflow.h"
#include "boot/edid_mode.h"
#include "platform/uefi/firmware_volume2.h"
#include "platform/uefi/graphics_output.h"
#include "tests/host/boot/boot_fixture.h"
#include "textui/boot_upcalls.h"

namespace {

constexpr EFI_GUID kPasswordVariableGuid = {
    0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
constexpr UINT32 kPasswordIndex = 5;
constexpr UINTN kLogoModeByte = 80;

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

TEST(ScaleImage, InterpolatesAndRepeatsTheLastColumnAndRow) {
  const Pixel source[] = {{0, 0, 0, 0}, {200, 100, 40, 0}, {0, 0, 200, 0}, {200, 100, 240, 0}};  // 2 x 2
  Pixel scaled[4 * 4];
  for (Pixel& p : scaled) p = {1, 1, 1, 0xAB};
  ScaleImageBilinear(source, 2, 2, scaled, 4, 4);
  // Row 0: halfway between the two pixels, then the last column twice.
  EXPECT_EQ(scaled[1].Blue, 100);
  EXPECT_EQ(scaled[1].Green, 50);
  EXPECT_EQ(scaled[2].Blue, 200);
  EXPECT_EQ(scaled[3].Blue, 200);
  // Column 0 down: halfway, then the last row twice.
  EXPECT_EQ(scaled[4].Red, 100);
  EXPECT_EQ(scaled[8].Red, 200);
  EXPECT_EQ(scaled[12].Red, 200);
  EXPECT_EQ(scaled[15].Red, 240);
  EXPECT_EQ(scaled[5].Red, 120) << "the four neighbours blended";
  for (const Pixel& p : scaled) EXPECT_EQ(p.Reserved, 0xAB) << "the fourth byte is the destination's";
  // A destination of no size (a very thin logo) is left alone.
  Pixel untouched = {7, 7, 7, 7};
  ScaleImageBilinear(source, 2, 2, &untouched, 0, 1);
  ScaleImageBilinear(source, 2, 2, &untouched, 1, 0);
  EXPECT_EQ(untouched.Blue, 7);
}

std::vector<UINT8> Edid(UINT32 width, UINT32 height, bool preferredIsNative) {
  std::vector<UINT8> edid(128, 0);
  edid[24] = preferredIsNative ? 0x02 : 0x00;
  edid[56] = static_cast<UINT8>(width);
  edid[58] = static_cast<UINT8>((width >> 8) << 4);
  edid[59] = static_cast<UINT8>(height);
  edid[61] = static_cast<UINT8>((height >> 8) << 4);
  return edid;
}

TEST(EdidMode, NativeSizeThenItsRatioThen1024x768) {
  EXPECT_EQ(NativeSizeFromEdid(Edid(2560, 1440, true)), (DisplaySize{2560, 1440}));
  EXPECT_EQ(NativeSizeFromEdid(Edid(2560, 1440, false)), std::nullopt);
  EXPECT_EQ(NativeSizeFromEdid(std::vector<UINT8>(127, 0xFF)), std::nullopt);
  EXPECT_EQ(NativeSizeFromEdid({}), std::nullopt) << "an EDID of size 0";
  struct Case {
    std::vector<DisplaySize> modes;
    std::optional<DisplaySize> native;
    std::optional<UINTN> expected;
  };
  const DisplaySize wide = {2560, 1440};
  const Case cases[] = {
      {{{1920, 1080}, {2560, 1440}, {1024, 768}}, wide, 1}, {{{1920, 1080}, {1024, 768}}, wide, 0},
      {{{1920, 1080}, {1024, 768}}, std::nullopt, 1},       {{{1280, 1024}, {1024, 768}, {1024, 768}}, wide, 2},
      {{{1280, 1024}}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseNativeMode(c.modes, c.native), c.expected);
}

class SignOnTest : public BootTest {
 protected:
  SignOnTest() {
    BindVariableTable(6, [](UINT32 i, VariableRecord& record) {
      if (i != kPasswordIndex) return;
      const std::u16string name = u"VTLQDMSetup";
      __builtin_memset(record.Name, 0, sizeof(record.Name));
      __builtin_memcpy(record.Name, name.c_str(), name.size() * 2);
      record.Guid = kPasswordVariableGuid;
      record.Size = 81;
    });
    EFI_HANDLE display = fake.GraphicsOutput().Handle();
    IgnoreStatus(fake.Protocols().InstallProtocolInterface(&display, &EFI_DEVICE_PATH_PROTOCOL_GUID, path_.data()));
  }
  void PutLogoMode(UINT8 mode) {
    std::vector<UINT8> record(81, 0);
    record[kLogoModeByte] = mode;
    fake.Variables().Put(u"VTLQDMSetup", kPasswordVariableGuid, record);
  }
  void GiveEdid(std::vector<UINT8> bytes) {
    edid_bytes_ = std::move(bytes);
    edid_ = {static_cast<UINT32>(edid_bytes_.size()), edid_bytes_.empty() ? nullptr : edid_bytes_.data()};
    EFI_HANDLE display = fake.GraphicsOutput().Handle();
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&display, &EFI_EDID_ACTIVE_PROTOCOL_GUID, &edid_), EFI_SUCCESS);
  }
  UINT32 Mode() { return fake.GraphicsOutput().Protocol()->Mode->Mode; }

  std::vector<UINT8> path_ = PathOf({Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {0, 2})});
  std::vector<UINT8> edid_bytes_;
  EFI_EDID_ACTIVE_PROTOCOL edid_{};
};

// The fake display lists 640 x 480, 800 x 600, 1024 x 600, 1024 x 768 and
// 1280 x 800, and starts in the last.
TEST_F(SignOnTest, NativeModeFollowsTheEdidOnlyWithTheScaledLogo) {
  PutLogoMode(2);
  GiveEdid(Edid(800, 600, true));
  SelectEdidNativeMode();
  EXPECT_EQ(Mode(), 1u);
  PutLogoMode(0);
  IgnoreStatus(fake.GraphicsOutput().SetMode(4));
  SelectEdidNativeMode();
  EXPECT_EQ(Mode(), 4u) << "another logo mode keeps the mode";
}

TEST_F(SignOnTest, WithoutAnEdidOrANativeTimingTheModeIs1024x768) {
  SelectEdidNativeMode();
  EXPECT_EQ(Mode(), 3u);
  IgnoreStatus(fake.GraphicsOutput().SetMode(4));
  PutLogoMode(2);
  GiveEdid({});  // the protocol with no EDID behind it
  SelectEdidNativeMode();
  EXPECT_EQ(Mode(), 3u);
}

TEST_F(SignOnTest, VolumeFileIsItsRawSectionAndTheHandlesAreFreed) {
  constexpr EFI_GUID kFile = {0x1234, 0x5, 0x6, {1, 2, 3, 4, 5, 6, 7, 8}};
  fake.Volume().AddFile(kFile, 2);
  fake.Volume().AddSection(kFile, 0x19, {'B', 'M', 9});
  for (const auto& [name, expected] : {std::pair{kFile, EFI_SUCCESS}, std::pair{EFI_GLOBAL_VARIABLE, EFI_NOT_FOUND}}) {
    EFI_HANDLE* handles = nullptr;
    UINTN count = 0;
    ASSERT_EQ(
        BootServices().LocateHandleBuffer(ByProtocol, &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, nullptr, &count, &handles),
        EFI_SUCCESS);
    void* data = nullptr;
    UINTN size = 0;
    EXPECT_EQ(ReadFirmwareVolumeFile(name, &data, &size, count, handles), expected);
    if (expected == EFI_SUCCESS) {
      EXPECT_EQ(std::vector<UINT8>(static_cast<UINT8*>(data), static_cast<UINT8*>(data) + size),
                (std::vector<UINT8>{'B', 'M', 9}));
      IgnoreStatus(BootServices().FreePool(data));
    }
  }
}

}  // namespace

// The flash driver against a scripted flash chip: a good image lands in the
// code flash block by block and reads back; every refusal and chip failure
// says why and leaves the flash (and everything outside it) as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/firmware_version.h"
#include "board/flash/code_flash.h"
#include "board/flash/flash_image.h"
#include "board/flash/flash_service.h"
#include "build_settings.h"
#include "firmware_version_text.h"
#include "platform/board/signed_capsule.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/flash_chip_model.h"

namespace {

using Bytes = std::vector<UINT8>;

constexpr UINTN kFirstVolume = 0x348000;  // the rest of the flash is the second one

void PutVolumeHeader(Bytes& image, UINTN at, UINT64 length) {
  std::memcpy(image.data() + at + 32, &length, sizeof length);
  std::memcpy(image.data() + at + 40, "_FVH", 4);
}

// A capsule file around an image that differs from `seed`'s in every
// erase block, with blank stretches that need no buffered writes.
Bytes CapsuleFile(UINT8 seed) {
  Bytes file(kSignedImageOffset + kCodeFlashSize);
  for (UINTN i = 0; i < kCodeFlashSize; ++i) {
    file[kSignedImageOffset + i] = (i % 0x1000) < 0x800 ? static_cast<UINT8>(i * 7 + seed) : 0xFF;
  }
  Bytes image(file.begin() + kSignedImageOffset, file.end());
  PutVolumeHeader(image, 0, kFirstVolume);
  PutVolumeHeader(image, kFirstVolume, kCodeFlashSize - kFirstVolume);
  std::copy(image.begin(), image.end(), file.begin() + kSignedImageOffset);
  const CAPSULE_FILE_HEADER header = {.CapsuleGuid = kFirmwareCapsuleGuid,
                                      .HeaderSize = kSignedImageOffset,
                                      .Flags = 0,
                                      .CapsuleImageSize = static_cast<UINT32>(file.size()),
                                      .ImageOffset = kSignedImageOffset,
                                      .Reserved = 0};
  std::memcpy(file.data(), &header, sizeof header);
  return file;
}

Bytes ImageOf(const Bytes& file) { return Bytes(file.begin() + kSignedImageOffset, file.end()); }

int progressCalls = 0;
void EFIAPI CountProgress() { ++progressCalls; }

class FlashDriverTest : public FirmwareTest {
 protected:
  FlashDriverTest() : chip(fake.Faults(), ImageOf(CapsuleFile(1))) {
    fake.Hardware().MapDevice(kCodeFlashBase, kCodeFlashSize, &chip);
    progressCalls = 0;
  }
  ~FlashDriverTest() override { fake.Hardware().MapDevice(0, 0, nullptr); }

  UINT32 Flash(const Bytes& file) { return driver.FlashImage(file.data(), CountProgress, 16); }
  std::string ErrorText() const { return driver.Info->ErrorText; }

  FlashChipModel chip;
  FLASH_DRIVER_PROTOCOL& driver = FlashDriverInterface();
};

TEST_F(FlashDriverTest, WritesTheImageAndReadsItBack) {
  ASSERT_EQ(InstallFirmwareVersion(), EFI_SUCCESS);
  ASSERT_EQ(InstallFlashDriver(), EFI_SUCCESS);
  const Bytes file = CapsuleFile(2);
  EXPECT_EQ(driver.CheckImage(file.data(), nullptr, 16), 0u);
  EXPECT_EQ(*driver.Info->ProgressCounter, kFlashBlockCount) << "the count that the caller starts from";
  EXPECT_EQ(Flash(file), 0u);
  EXPECT_TRUE(chip.Contents() == ImageOf(file));
  EXPECT_TRUE(chip.InReadMode());
  EXPECT_EQ(chip.Erases(), kFlashBlockCount);
  EXPECT_EQ(chip.BuffersWritten(), kFlashBlockCount * 8) << "blank halves of blocks need no writes";
  EXPECT_EQ(*driver.Info->ProgressCounter, 0u);
  EXPECT_EQ(progressCalls, static_cast<int>((kFlashBlockCount + 15) / 16));
  EXPECT_EQ(fake.Hardware().PlainMemoryBytes(), 0u) << "nothing outside the code flash is written";
  EXPECT_EQ(Flash(file), 0u);
  EXPECT_EQ(chip.Erases(), kFlashBlockCount) << "blocks that hold the image already are left alone";
}

TEST_F(FlashDriverTest, ReportsItsOwnBuildInItsRecord) {
  const FLASH_DRIVER_INFO& info = *driver.Info;
  EXPECT_EQ(std::string(info.Model), kBoardModelText);
  EXPECT_EQ(std::string(info.VersionMajor) + info.VersionMinor, kFirmwareVersionText);
  EXPECT_EQ(std::string(info.ReleaseDate), kFirmwareDateText);
  const UINT32* flags = info.Flags;  // a packed field is read by value
  EXPECT_NE(flags, nullptr);
}

struct OtherBoard {
  static EFI_STATUS EFIAPI GetRecord(UINT32 record, void** data, UINTN* size) {
    static char model[] = "Another Board";
    if (record != kBoardModelTextRecord) return EFI_NOT_FOUND;
    *data = model;
    *size = sizeof model - 1;
    return EFI_SUCCESS;
  }
  FIRMWARE_VERSION_PROTOCOL protocol{1, kBoardModelTextRecord + 1, nullptr, GetRecord};
};

TEST_F(FlashDriverTest, RefusesFilesThatAreNotAnImageForThisBoard) {
  ASSERT_EQ(InstallFirmwareVersion(), EFI_SUCCESS);
  const Bytes good = CapsuleFile(2);
  Bytes bare = ImageOf(good);
  bare.resize(bare.size() + kSignedImageOffset);
  Bytes shortSize = good;
  const UINT32 cut = static_cast<UINT32>(good.size() - 0x1000);
  std::memcpy(shortSize.data() + 24, &cut, sizeof cut);
  Bytes gap = good;
  std::memset(gap.data() + kSignedImageOffset + kFirstVolume + 40, 0, 4);
  Bytes overlong = good;
  PutVolumeHeader(overlong, kSignedImageOffset + kFirstVolume, kCodeFlashSize);
  Bytes zeroVolume = good;
  PutVolumeHeader(zeroVolume, kSignedImageOffset, 0);
  Bytes offsetInHeader = good;
  const UINT16 inside = 8;
  std::memcpy(offsetInHeader.data() + 28, &inside, sizeof inside);
  struct Case {
    const char* what;
    const Bytes& file;
  } cases[] = {
      {"no capsule header", bare},        {"capsule size other than the flash", shortSize},
      {"second volume missing", gap},     {"volume past the flash's end", overlong},
      {"volume of length 0", zeroVolume}, {"image offset inside the header", offsetInHeader},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(driver.CheckImage(c.file.data(), nullptr, 16), static_cast<UINT32>(FlashRefusal::NotAnImage)) << c.what;
    EXPECT_EQ(Flash(c.file), static_cast<UINT32>(FlashRefusal::NotAnImage)) << c.what;
    EXPECT_EQ(ErrorText(), "The file is not a firmware image for this flash.") << c.what;
  }
  EXPECT_EQ(chip.Erases(), 0u);
}

TEST_F(FlashDriverTest, RefusesAnotherBoardModel) {
  const Bytes file = CapsuleFile(2);
  EXPECT_EQ(Flash(file), static_cast<UINT32>(FlashRefusal::OtherModel)) << "no model record at all";
  OtherBoard other;
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &FIRMWARE_VERSION_PROTOCOL_GUID, &other.protocol),
            EFI_SUCCESS);
  EXPECT_EQ(driver.CheckImage(file.data(), nullptr, 16), static_cast<UINT32>(FlashRefusal::OtherModel));
  EXPECT_EQ(Flash(file), static_cast<UINT32>(FlashRefusal::OtherModel));
  EXPECT_EQ(ErrorText(), "The image is for another board model.");
  EXPECT_EQ(chip.Erases(), 0u);
}

TEST_F(FlashDriverTest, StopsAtAFailingChipAndSaysWhy) {
  ASSERT_EQ(InstallFirmwareVersion(), EFI_SUCCESS);
  const Bytes file = CapsuleFile(2);
  chip.FailEraseOf(5);
  EXPECT_EQ(Flash(file), static_cast<UINT32>(FlashRefusal::EraseFailed));
  EXPECT_EQ(ErrorText(), "Erasing the flash failed.");
  EXPECT_EQ(chip.Erases(), 6u) << "nothing after the failing block";
  EXPECT_TRUE(chip.InReadMode());

  FlashChipModel worn(fake.Faults(), ImageOf(CapsuleFile(1)));
  worn.WearOut(3 * 0x1000 + 1);
  fake.Hardware().MapDevice(kCodeFlashBase, kCodeFlashSize, &worn);
  EXPECT_EQ(Flash(file), static_cast<UINT32>(FlashRefusal::ReadBackDiffers));
  EXPECT_EQ(ErrorText(), "The flash does not read back what was written.");
  EXPECT_EQ(worn.Erases(), 4u);
  fake.Hardware().MapDevice(kCodeFlashBase, kCodeFlashSize, &chip);
}

}  // namespace

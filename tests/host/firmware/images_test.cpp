/*
 * Covers how a driver reaches its own firmware file and how images are loaded and started. The
 * first tests put sections into the fake volume and read them back singly or as a whole file, with
 * the buffer supplied by the caller or allocated by the firmware. The last scripts an entry point
 * under a device path, then loads and starts it by that path. Buffers the firmware allocates are
 * held in PoolPtr, which frees them.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "platform/owned.h"
#include "platform/uefi/device_path.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/fv_section_builder.h"

namespace {

constexpr EFI_GUID kSubtype = {0x5E7D47A, 0x1111, 0x2222, {3, 3, 4, 4, 5, 5, 6, 6}};

class ImagesTest : public FirmwareTest {};

TEST_F(ImagesTest, TheDriverFindsItsOwnFileThroughItsLoadedImage) {
  const std::vector<UINT8> payload = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
  PutFreeformSection(fake.Volume(), FakeFirmware::kDriverFile, kSubtype, payload);

  auto* image = HandleProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(fake.ImageHandle(), EFI_LOADED_IMAGE_PROTOCOL_GUID);
  ASSERT_NE(image, nullptr);
  auto* node = reinterpret_cast<const MEDIA_FW_VOL_FILEPATH_DEVICE_PATH*>(image->FilePath);
  // FilePath was cast without knowing its kind, so this has to pass before FvFileName is read from
  // it.
  ASSERT_EQ(node->SubType, MEDIA_PIWG_FW_FILE_DP);
  auto* volume =
      HandleProtocolOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(image->DeviceHandle, EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID);
  ASSERT_NE(volume, nullptr);

  // Its null pointer asks ReadSection to allocate the buffer from pool.
  PoolPtr<UINT8> section;
  UINTN size = 0;
  // Starts at 1 so that the 0 checked below must have been written by the call.
  UINT32 authentication = 1;
  ASSERT_EQ(volume->ReadSection(volume, &node->FvFileName, EFI_SECTION_FREEFORM_SUBTYPE_GUID, 0,
                                reinterpret_cast<void**>(section.OutParam()), &size, &authentication),
            EFI_SUCCESS);
  // The section's data begins with the 16-byte subtype GUID, so five payload bytes give 21, and
  // the last of them sits at offset 20.
  ASSERT_EQ(size, sizeof(EFI_GUID) + payload.size());
  EXPECT_EQ(std::memcmp(section.Get(), &kSubtype, sizeof(EFI_GUID)), 0);
  EXPECT_EQ(section.Get()[sizeof(EFI_GUID) + 4], 0x01);
  EXPECT_EQ(authentication, 0u);

  // A caller's short buffer is filled and the warning tells the real size.
  UINT8 shortBuffer[4] = {};
  // A non-null pointer means the caller owns the buffer, and size then tells how much fits.
  void* into = shortBuffer;
  size = sizeof(shortBuffer);
  EXPECT_EQ(volume->ReadSection(volume, &node->FvFileName, EFI_SECTION_FREEFORM_SUBTYPE_GUID, 0, &into, &size,
                                &authentication),
            EFI_WARN_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, sizeof(EFI_GUID) + payload.size());
  EXPECT_EQ(std::memcmp(shortBuffer, &kSubtype, sizeof(shortBuffer)), 0);
  void* none = nullptr;
  // Instances count from 0 and the file has one section of this type, so 1 finds nothing.
  EXPECT_EQ(volume->ReadSection(volume, &node->FvFileName, EFI_SECTION_FREEFORM_SUBTYPE_GUID, 1, &none, &size,
                                &authentication),
            EFI_NOT_FOUND);
}

TEST_F(ImagesTest, ReadFileGivesTheSectionsWithTheirHeaders) {
  const std::vector<UINT8> raw = {1, 2, 3, 4, 5};
  fake.Volume().AddSection(FakeFirmware::kDriverFile, EFI_SECTION_RAW, raw);
  fake.Volume().AddSection(FakeFirmware::kDriverFile, EFI_SECTION_RAW, {9});
  // A section starts with a 3-byte size that includes its 4-byte header, then the type. The first
  // is 4 + 5 = 9 bytes, padded to 12; the second is 4 + 1 = 5, padded to 8. That makes 20 in all,
  // with the padding after the last section counted.
  const std::vector<UINT8> expected = {9, 0, 0, EFI_SECTION_RAW, 1, 2, 3, 4, 5, 0, 0, 0,
                                       5, 0, 0, EFI_SECTION_RAW, 9, 0, 0, 0};
  auto* volume =
      HandleProtocolOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(fake.Volume().Handle(), EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID);
  UINTN size = 0;
  EFI_FV_FILETYPE type = 0;
  EFI_FV_FILE_ATTRIBUTES attributes = 0;
  UINT32 authentication = 0;
  // A null buffer argument asks for the size and attributes alone. The second call passes the
  // address of a null pointer instead, which makes the firmware allocate.
  ASSERT_EQ(volume->ReadFile(volume, &FakeFirmware::kDriverFile, nullptr, &size, &type, &attributes, &authentication),
            EFI_SUCCESS);
  EXPECT_EQ(size, expected.size());
  EXPECT_EQ(type, EFI_FV_FILETYPE_DRIVER);
  PoolPtr<UINT8> contents;
  ASSERT_EQ(volume->ReadFile(volume, &FakeFirmware::kDriverFile, reinterpret_cast<void**>(contents.OutParam()), &size,
                             &type, &attributes, &authentication),
            EFI_SUCCESS);
  EXPECT_EQ(std::vector<UINT8>(contents.Get(), contents.Get() + size), expected);
}

TEST_F(ImagesTest, LoadAndStartRunTheScriptedEntryThenUnloadIt) {
  // A device path is a run of nodes with no gaps. The first node's length of 8 is its 4-byte
  // header plus id; the end node is a bare header of 4.
  struct Path {
    EFI_DEVICE_PATH_PROTOCOL vendor;
    UINT32 id;
    EFI_DEVICE_PATH_PROTOCOL end;
  } path{{MEDIA_DEVICE_PATH, MEDIA_VENDOR_DP, {8, 0}},
         0x1234,
         {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {4, 0}}};
  const auto* bytes = reinterpret_cast<const UINT8*>(&path);
  EFI_HANDLE started = nullptr;
  // The path bytes are copied into a vector and act as the key for finding this entry. The lambda
  // runs inside StartImage, while the locals it refers to are still alive.
  fake.Images().AddImage(std::vector<UINT8>(bytes, bytes + sizeof(path)), [&](EFI_HANDLE image, EFI_SYSTEM_TABLE* st) {
    started = image;
    EXPECT_EQ(st, fake.SystemTable());
    return EFI_ABORTED;
  });
  EFI_HANDLE image = nullptr;
  ASSERT_EQ(fake.BootServices()->LoadImage(TRUE, fake.ImageHandle(), reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(&path),
                                           nullptr, 0, &image),
            EFI_SUCCESS);
  auto* loaded = HandleProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image, EFI_LOADED_IMAGE_PROTOCOL_GUID);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->ParentHandle, fake.ImageHandle());
  // StartImage hands back the entry's own status. Since that is an error the image is unloaded, so
  // its handle is refused on the second start and loaded must not be used any more.
  EXPECT_EQ(fake.BootServices()->StartImage(image, nullptr, nullptr), EFI_ABORTED);
  EXPECT_EQ(started, image);
  EXPECT_EQ(fake.BootServices()->StartImage(image, nullptr, nullptr), EFI_INVALID_PARAMETER);

  // Alters the caller's path but not the copy registered above, so the two no longer match.
  path.id = 0x9999;
  EXPECT_EQ(fake.BootServices()->LoadImage(FALSE, fake.ImageHandle(),
                                           reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(&path), nullptr, 0, &image),
            EFI_NOT_FOUND);
  // Failed loads are logged too, in call order.
  ASSERT_EQ(fake.Images().Loads().size(), 2u);
  EXPECT_TRUE(fake.Images().Loads()[0].bootPolicy);
  EXPECT_EQ(fake.Images().Loads()[1].status, EFI_NOT_FOUND);
}

}  // namespace

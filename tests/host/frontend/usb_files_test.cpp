// The volume list, file access and directory listings against volumes held
// in memory, installed on handles of the fake firmware.
#include "frontend/usb_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/owned.h"
#include "platform/uefi/device_path.h"
#include "tests/firmware/firmware_test.h"
#include "tests/host/frontend/memory_volume.h"

namespace {

using Bytes = std::vector<UINT8>;

Bytes Node(UINT8 type, UINT8 subtype, UINTN extra = 0) {
  Bytes node = {type, subtype, static_cast<UINT8>(4 + extra), 0};
  node.resize(4 + extra);
  return node;
}

Bytes Path(std::initializer_list<Bytes> nodes) {
  Bytes path;
  for (const Bytes& node : nodes) path.insert(path.end(), node.begin(), node.end());
  const Bytes end = Node(END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE);
  path.insert(path.end(), end.begin(), end.end());
  return path;
}

const Bytes kPci = Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, 2);
const Bytes kUsb = Node(MESSAGING_DEVICE_PATH, MSG_USB_DP, 2);
const Bytes kSata = Node(MESSAGING_DEVICE_PATH, MSG_SATA_DP, 6);
const Bytes kCdrom = Node(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP, 20);
const Bytes kPartition = Node(MEDIA_DEVICE_PATH, 0x01, 38);

struct PathCase {
  const char* what;
  Bytes path;
  bool usb;
};

TEST(UsbVolumePath, TellsUsbSticksFromOtherDrives) {
  const PathCase cases[] = {
      {"stick", Path({kPci, kUsb, kPartition}), true},
      {"stick behind a hub", Path({kPci, kUsb, kUsb, kPartition}), true},
      {"USB CD-ROM", Path({kPci, kUsb, kCdrom}), false},
      {"SATA disk", Path({kPci, kSata, kPartition}), false},
      {"SATA node before a USB node", Path({kPci, kSata, kUsb}), false},
      {"no messaging node", Path({kPci, kPartition}), false},
      {"cut inside a node", Bytes{3, 5, 40, 0, 1}, false},
      {"zero-length node", Bytes{1, 1, 0, 0, 3, 5, 6, 0}, false},
  };
  for (const PathCase& c : cases) EXPECT_EQ(IsUsbVolumePath(c.path), c.usb) << c.what;
}

TEST(VolumePaths, ParsesTheVolumeNumberAndTrims) {
  EXPECT_EQ(ParseVolumeNumber(u"fs12:\\a\\b.cap"), 12u);
  EXPECT_EQ(ParseVolumeNumber(u"fs0:"), 0u);
  EXPECT_EQ(ParseVolumeNumber(u"fs 7:\\x"), 7u);
  EXPECT_EQ(ParseVolumeNumber(u"fs99999999999999999999999:\\"), ~UINT64{0});
  CHAR16 text[] = u"xxabcxx";
  TrimCharacter(text, u'x');
  EXPECT_EQ(std::u16string(text), u"abc");
  CHAR16 only[] = u"sss";
  TrimCharacter(only, u's');
  EXPECT_EQ(std::u16string(only), u"");
}

class UsbFilesTest : public FirmwareTest {
 protected:
  void SetUp() override { EngineServices = LibraryServices; }
  void TearDown() override {
    IgnoreStatus(FreeVolumeList());
    for (const auto& volume : volumes_) EXPECT_EQ(volume->OpenCount(), 0u) << "a file was left open";
    EngineServices = {};
    FirmwareTest::TearDown();
  }

  MemoryVolume& AddVolume(const Bytes& path, UINT64 mebibytes = 0) {
    volumes_.push_back(std::make_unique<MemoryVolume>());
    paths_.push_back(path);
    MemoryVolume& volume = *volumes_.back();
    volume.VolumeSize = mebibytes << 20;
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(
        fake.Protocols().InstallProtocolInterface(&handle, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, volume.Protocol()),
        EFI_SUCCESS);
    EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &EFI_DEVICE_PATH_PROTOCOL_GUID, paths_.back().data()),
              EFI_SUCCESS);
    return volume;
  }

  std::vector<std::unique_ptr<MemoryVolume>> volumes_;
  std::vector<Bytes> paths_;
};

TEST_F(UsbFilesTest, NoVolumeLeavesTheListEmpty) {
  EXPECT_EQ(BuildVolumeList(), EFI_UNSUPPORTED);
  EXPECT_EQ(Volumes.VolumeCount, 0u);
  EXPECT_EQ(Volumes.UsbVolumeCount, 0u);
  EXPECT_EQ(OpenVolumeFile(Volumes, u"fs0:\\x", EFI_FILE_MODE_READ), nullptr);
}

TEST_F(UsbFilesTest, NumbersUsbVolumesAmongThemselvesButOpensByVolume) {
  AddVolume(Path({kPci, kSata, kPartition}), 500);
  AddVolume(Path({kPci, kUsb, kPartition}), 15);
  MemoryVolume& noInfo = AddVolume(Path({kPci, kUsb, kUsb, kPartition}));
  noInfo.InfoFails = true;
  ASSERT_EQ(BuildVolumeList(), EFI_SUCCESS);
  ASSERT_EQ(Volumes.VolumeCount, 3u);
  ASSERT_EQ(Volumes.UsbVolumeCount, 2u);
  EXPECT_EQ(std::u16string(Volumes.SizedNames[0]), u"fs0:\\ [500 MB]");
  EXPECT_EQ(std::u16string(Volumes.SizedNames[2]), u"fs2:\\");
  EXPECT_EQ(std::u16string(Volumes.UsbDisplayNames[0]), u"fs0:\\ [USB 15 MB]");
  EXPECT_EQ(std::u16string(Volumes.UsbDisplayNames[1]), u"fs2:\\");
  EXPECT_EQ(std::u16string(Volumes.UsbNames[0]), u"fs1:\\");
  EXPECT_EQ(std::u16string(Volumes.UsbNames[1]), u"fs2:\\");
  EXPECT_EQ(Volumes.UsbToVolume[0], 1u);
  EXPECT_EQ(Volumes.UsbToVolume[1], 2u);
  EXPECT_EQ(std::vector<UINT8>(Volumes.UsbFlags, Volumes.UsbFlags + 3), (std::vector<UINT8>{0, 1, 1}));
  // A second build replaces the list without leaking the first.
  ASSERT_EQ(BuildVolumeList(), EFI_SUCCESS);
  EXPECT_EQ(Volumes.VolumeCount, 3u);
}

TEST_F(UsbFilesTest, OpensReadsAndWritesByVolumePath) {
  for (int i = 0; i < 13; ++i) AddVolume(Path({kPci, kUsb}));
  volumes_[12]->AddFile(u"\\a\\b.cap", {1, 2, 3, 4, 5});
  ASSERT_EQ(BuildVolumeList(), EFI_SUCCESS);
  EXPECT_EQ(OpenVolumeFile(Volumes, u"fs12:", EFI_FILE_MODE_READ), nullptr);
  EXPECT_EQ(OpenVolumeFile(Volumes, u"fs13:\\a\\b.cap", EFI_FILE_MODE_READ), nullptr);
  EXPECT_EQ(OpenVolumeFile(Volumes, u"fs12:\\a\\missing", EFI_FILE_MODE_READ), nullptr);
  EFI_FILE_PROTOCOL* file = OpenVolumeFile(Volumes, u"fs12:\\a\\b.cap", EFI_FILE_MODE_READ);
  ASSERT_NE(file, nullptr);
  void* data = nullptr;
  UINTN size = 99;
  ASSERT_EQ(ReadWholeFile(file, &data, &size, 0), 5u);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(Bytes(static_cast<UINT8*>(data), static_cast<UINT8*>(data) + 5), (Bytes{1, 2, 3, 4, 5}));
  FreePoolBlock(data);
  // An info buffer too small for the name is grown, not failed.
  data = nullptr;
  EXPECT_EQ(ReadWholeFile(file, &data, &size, sizeof(EFI_FILE_INFO_HEADER)), 5u);
  FreePoolBlock(data);
  EXPECT_EQ(file->Close(file), EFI_SUCCESS);

  EFI_FILE_PROTOCOL* created =
      OpenVolumeFile(Volumes, u"fs12:\\new.bin", EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE);
  ASSERT_NE(created, nullptr);
  const Bytes payload(600, 0xA5);
  UINTN written = 0;
  EXPECT_EQ(WriteFileBuffer(created, payload.data(), &written, payload.size()), 600u);
  EXPECT_EQ(*volumes_[12]->Contents(u"\\new.bin"), payload);
  EXPECT_EQ(WriteFileBuffer(created, nullptr, &written, 1), static_cast<UINTN>(EFI_INVALID_PARAMETER));
  EXPECT_EQ(created->Close(created), EFI_SUCCESS);
}

TEST_F(UsbFilesTest, ShortOrFailedWritesAreNoSuccess) {
  MemoryVolume& volume = AddVolume(Path({kPci, kUsb}));
  ASSERT_EQ(BuildVolumeList(), EFI_SUCCESS);
  EFI_FILE_PROTOCOL* file =
      OpenVolumeFile(Volumes, u"fs0:\\out", EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE);
  ASSERT_NE(file, nullptr);
  const Bytes payload(100, 1);
  UINTN written = 0;
  volume.WriteLimit = 60;
  EXPECT_EQ(WriteFileBuffer(file, payload.data(), &written, payload.size()), 0u);
  EXPECT_EQ(written, 60u);
  volume.WriteLimit.reset();
  volume.WriteStatus = EFI_VOLUME_FULL;
  EXPECT_EQ(WriteFileBuffer(file, payload.data(), &written, payload.size()), 0u);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(file->Close(file), EFI_SUCCESS);
}

std::vector<std::u16string> Names(const DirectoryListing& listing) {
  std::vector<std::u16string> names;
  for (UINT64 i = 0; i < listing.EntryCount; ++i) names.emplace_back(listing.Names[i]);
  return names;
}

TEST_F(UsbFilesTest, ListingKeepsDirectoriesAndWantedFiles) {
  MemoryVolume& volume = AddVolume(Path({kPci, kUsb}));
  volume.AddFile(u"\\fw\\BIOS.CAP", Bytes(7));
  volume.AddFile(u"\\fw\\notes.txt", Bytes(3));
  volume.AddFile(u"\\fw\\x.cap.bak", Bytes(9));
  volume.AddDirectory(u"\\fw\\older");
  ASSERT_EQ(BuildVolumeList(), EFI_SUCCESS);
  DirectoryListing* listing = ListDirectory(Volumes, u"fs0:\\fw", u".cap", u".CAP", 2);
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(Names(*listing), (std::vector<std::u16string>{u"..", u"BIOS.CAP", u"older", u"x.cap.bak"}));
  EXPECT_EQ(std::vector<UINT8>(listing->DirectoryFlags, listing->DirectoryFlags + 4), (std::vector<UINT8>{1, 0, 1, 0}));
  EXPECT_EQ(listing->FileSizes[1], 7u);
  EXPECT_EQ(listing->FileSizes[3], 9u);
  EXPECT_EQ(listing->ModificationTimes[1].Year, 2026);
  FreeDirectoryListing(listing);
  EXPECT_EQ(ListDirectory(Volumes, u"fs0:\\nowhere", u".cap", u".CAP", 2), nullptr);
}

TEST_F(UsbFilesTest, ListsAFolderOfThreeHundredFilesAndADeepPath) {
  MemoryVolume& volume = AddVolume(Path({kPci, kUsb}));
  std::u16string deep;
  for (int level = 0; level < 40; ++level) deep += u"\\level" + std::u16string(1, u'a' + level % 26);
  volume.AddFile(deep + u"\\deep.cap", Bytes(1));
  for (int i = 0; i < 300; ++i) {
    std::string name = "file" + std::to_string(1000 + i) + ".cap";
    volume.AddFile(u"\\many\\" + std::u16string(name.begin(), name.end()), Bytes(i));
  }
  ASSERT_EQ(BuildVolumeList(), EFI_SUCCESS);
  DirectoryListing* many = ListDirectory(Volumes, u"fs0:\\many", u".cap", u".CAP", 2);
  ASSERT_NE(many, nullptr);
  ASSERT_EQ(many->EntryCount, 301u);
  EXPECT_EQ(std::u16string(many->Names[300]), u"file1299.cap");
  EXPECT_EQ(many->FileSizes[300], 299u);
  FreeDirectoryListing(many);
  DirectoryListing* bottom = ListDirectory(Volumes, (u"fs0:" + deep).c_str(), u".cap", u".CAP", 2);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(Names(*bottom), (std::vector<std::u16string>{u"..", u"deep.cap"}));
  FreeDirectoryListing(bottom);
}

}  // namespace

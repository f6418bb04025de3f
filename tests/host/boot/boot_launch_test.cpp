/*
 * Checks how stored boot options become a list and an order, and how one option's device path is
 * turned into a started image. Each test stores options or partitions in the fake firmware,
 * registers an image under the exact path that should be loaded, runs the boot code and then reads
 * back variables, load attempts and start counts. InitBootOptions has to run before an option is
 * booted by number, while LaunchBootDevicePath is called with a path directly.
 */
#include <gtest/gtest.h>

#include "boot/bootflow.h"
#include "boot/launch.h"
#include "platform/uefi/block_io.h"
#include "tests/host/boot/boot_fixture.h"

namespace {

const std::vector<UINT8> kPci = Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {0, 1});

// The payload's 38 bytes and the header make the 42 of a hard drive node. Start and size stay
// zero, so two nodes differ only in partition number and signature; the number must fit in one
// byte.
std::vector<UINT8> HardDriveNode(UINT32 partition, UINT8 signatureByte) {
  std::vector<UINT8> payload(38, 0);
  payload[0] = static_cast<UINT8>(partition);
  payload[20] = signatureByte;  // first byte of the GPT signature
  payload[36] = 2;              // GPT partition format
  payload[37] = 2;              // GUID signature
  return Node(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, payload);
}

class BootLaunchTest : public BootTest {
 protected:
  // A partition handle with Block I/O and its device path.
  void AddPartition(std::vector<UINT8> path) {
    // The protocol database gets a bare pointer to these bytes, so paths_ keeps them for the life
    // of the fixture.
    paths_.push_back(std::make_unique<std::vector<UINT8>>(std::move(path)));
    EFI_HANDLE handle = nullptr;
    IgnoreStatus(
        fake.Protocols().InstallProtocolInterface(&handle, &EFI_DEVICE_PATH_PROTOCOL_GUID, paths_.back()->data()));
    IgnoreStatus(fake.Protocols().InstallProtocolInterface(&handle, &EFI_BLOCK_IO_PROTOCOL_GUID, &blockIo_));
  }
  EFI_BLOCK_IO_MEDIA media_{1, FALSE, TRUE, TRUE, FALSE, FALSE, 512, 0, 0};
  // The block functions are null: a partition has to be matched by its device path, without
  // reading from it.
  EFI_BLOCK_IO_PROTOCOL blockIo_{0, &media_, nullptr, nullptr, nullptr, nullptr};
  std::vector<std::unique_ptr<std::vector<UINT8>>> paths_;
};

// The stored order 3, 1 becomes 1, 2, 4, 3: option 1 keeps its place ahead of the unlisted 2 and
// 4, and the inactive 3 goes to the end. The name boot0004 counts in spite of its small b.
TEST_F(BootLaunchTest, RunsTheFirstActiveOptionOfTheOrderWithItsOptionalDataAndRewritesTheOrder) {
  const auto path1 = PathOf({kPci, FileNode(u"\\one.efi")});
  PutOption(u"Boot0001", LOAD_OPTION_ACTIVE, u"One", path1, {'o', 'p', 't'});
  PutOption(u"Boot0002", LOAD_OPTION_ACTIVE, u"Two", PathOf({FileNode(u"\\two.efi")}));
  PutOption(u"Boot0003", 0, u"Three", PathOf({FileNode(u"\\three.efi")}));
  PutOption(u"boot0004", LOAD_OPTION_ACTIVE, u"Four", PathOf({FileNode(u"\\four.efi")}));
  // Six bytes that announce a path of 0x40 bytes and then stop.
  fake.Variables().Put(u"Boot0005", EFI_GLOBAL_VARIABLE, {1, 0, 0, 0, 0x40, 0});  // written badly: skipped
  PutOrder({3, 1});
  std::string seen;
  UINTN starts = 0;
  fake.Images().AddImage(path1, [&](EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
    ++starts;
    auto* loaded =
        static_cast<EFI_LOADED_IMAGE_PROTOCOL*>(fake.Protocols().Interface(image, EFI_LOADED_IMAGE_PROTOCOL_GUID));
    seen.assign(static_cast<const char*>(loaded->LoadOptions), loaded->LoadOptionsSize);
    // BootCurrent exists only while the image runs; the check after the return expects it gone.
    EXPECT_TRUE(fake.Variables().Data(u"BootCurrent", EFI_GLOBAL_VARIABLE));
    return EFI_SUCCESS;
  });

  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  EXPECT_EQ(BootOptions.Boot.Count(), 4u);
  EXPECT_EQ(StoredOrder(), (std::vector<UINT16>{1, 2, 4, 3}));
  const std::vector<UINT16> order = StoredOrder();
  EXPECT_EQ(BootOptionByNumber(order[0], order.data(), order.size()), EFI_SUCCESS);
  EXPECT_EQ(starts, 1u);
  EXPECT_EQ(seen, "opt");
  EXPECT_FALSE(fake.Variables().Data(u"BootCurrent", EFI_GLOBAL_VARIABLE));
  EXPECT_EQ(BootOptionByNumber(5, nullptr, 0), EFI_NOT_FOUND);
}

// The marker would be 0xFFFF, but that and 0xFFFE are taken by options, so it drops to 0xFFFD.
// Boot000G is no hexadecimal name and is not counted, and with no driver options their marker
// stays at 0xFFFF.
TEST_F(BootLaunchTest, LowersTheMarkerBelowEveryUsedNumber) {
  PutOption(u"BootFFFF", 1, u"A", PathOf({FileNode(u"\\a")}));
  PutOption(u"BootFFFE", 1, u"B", PathOf({FileNode(u"\\b")}));
  PutOption(u"Boot000G", 1, u"C", PathOf({FileNode(u"\\c")}));
  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  EXPECT_EQ(BootOptions.Boot.Count(), 2u);
  EXPECT_EQ(BootOptions.BootDisabledMarker, 0xFFFD);
  EXPECT_EQ(BootOptions.DriverDisabledMarker, 0xFFFF);
}

TEST_F(BootLaunchTest, ExpandsAShortFormPathToItsPartition) {
  const auto disk = PathOf({kPci, HardDriveNode(1, 0x5A)});
  // Partition 2 has the same signature and is installed first, so a match on the signature alone
  // would pick the wrong one. The image is known only by its full path, which makes a start proof
  // of the expansion.
  AddPartition(PathOf({kPci, HardDriveNode(2, 0x5A)}));
  AddPartition(disk);
  const auto full = PathOf({kPci, HardDriveNode(1, 0x5A), FileNode(u"\\EFI\\debian\\grubx64.efi")});
  UINTN starts = 0;
  fake.Images().AddImage(full, [&](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return ++starts, EFI_SUCCESS; });
  const auto shortForm = PathOf({HardDriveNode(1, 0x5A), FileNode(u"\\EFI\\debian\\grubx64.efi")});
  EXPECT_EQ(LaunchBootDevicePath(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(shortForm.data()), nullptr, 0, true),
            EFI_SUCCESS);
  EXPECT_EQ(starts, 1u);
}

// The partition number agrees but the signature does not, 0x11 against 0x5A, and not even an
// attempt to load may follow.
TEST_F(BootLaunchTest, AVanishedPartitionLoadsNothing) {
  AddPartition(PathOf({kPci, HardDriveNode(1, 0x11)}));
  const auto shortForm = PathOf({HardDriveNode(1, 0x5A), FileNode(u"\\x.efi")});
  EXPECT_TRUE(EFI_ERROR(
      LaunchBootDevicePath(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(shortForm.data()), nullptr, 0, true)));
  EXPECT_TRUE(fake.Images().Loads().empty());
}

TEST_F(BootLaunchTest, UnloadsAnImageThatMayNotRun) {
  const auto path = PathOf({kPci, FileNode(u"\\unsigned.efi")});
  // LoadImage can return a security violation together with a valid image handle, so the caller
  // has to unload it; the last check would count one that was left behind.
  fake.Images().AddRefusedImage(path, EFI_SECURITY_VIOLATION);
  // No file system holds the path, so the default-file fallback finds none.
  EXPECT_EQ(LaunchBootDevicePath(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data()), nullptr, 0, true),
            EFI_NOT_FOUND);
  ASSERT_FALSE(fake.Images().Loads().empty());
  EXPECT_EQ(fake.Images().Loads()[0].status, EFI_SECURITY_VIOLATION);
  EXPECT_EQ(fake.Images().Starts(), 0u);
  EXPECT_EQ(fake.Images().LoadedImages(), 0u);
}

}  // namespace

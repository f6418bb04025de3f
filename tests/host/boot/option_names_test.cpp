#include "boot/option_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "boot/bootoptions.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/pci_io.h"
#include "platform/uefi/simple_file_system.h"
#include "tests/host/boot/boot_fixture.h"

namespace {

std::u16string Take(CHAR16* text) {
  if (text == nullptr) return u"(none)";
  std::u16string result(reinterpret_cast<const char16_t*>(text));
  IgnoreStatus(BootServices().FreePool(text));
  return result;
}

std::vector<UINT8> Bytes(std::initializer_list<UINT64> values, UINTN width) {
  std::vector<UINT8> out;
  for (UINT64 v : values) {
    for (UINTN i = 0; i < width; ++i) out.push_back(static_cast<UINT8>(v >> (8 * i)));
  }
  return out;
}

std::vector<UINT8> Concat(std::initializer_list<std::vector<UINT8>> parts) {
  std::vector<UINT8> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

const std::vector<UINT8> kPci1F2 = Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {2, 0x1F});
const std::vector<UINT8> kAtapiSecondarySlave = Node(MESSAGING_DEVICE_PATH, MSG_ATAPI_DP, {1, 1, 0, 0});

std::vector<UINT8> MbrPartitionNode(UINT32 partition, UINT32 signature) {
  std::vector<UINT8> payload = Concat({Bytes({partition}, 4), Bytes({0, 0}, 8), Bytes({signature, 0, 0, 0}, 4)});
  payload.push_back(1);  // MBR partition format
  payload.push_back(1);  // MBR signature
  return Node(MEDIA_DEVICE_PATH, MEDIA_HARDDRIVE_DP, payload);
}

// HDD information of one channel whose master drive says it speaks SATA.
std::vector<UINT8> HddInfoWithSataMaster() {
  std::vector<UINT8> info(kHddInfoEntrySize, 0);
  info[kHddInfoHeaderSize + 76 * 2] = 0x06;
  info[kHddInfoHeaderSize + kIdentifyDataSize + 76 * 2] = 0xFF;  // the slave: no drive
  info[kHddInfoHeaderSize + kIdentifyDataSize + 76 * 2 + 1] = 0xFF;
  return info;
}

using OptionNamesTest = BootTest;

TEST_F(OptionNamesTest, LocationNameComesFromTheLastMessagingNodeThatHasOne) {
  const std::vector<UINT8> hdd = HddInfoWithSataMaster();
  const std::vector<UINT8> primaryMaster = Node(MESSAGING_DEVICE_PATH, MSG_ATAPI_DP, {0, 0, 0, 0});
  struct Case {
    std::vector<UINT8> path;
    UINT16 bbsIndex;
    std::u16string expected;
  };
  const Case cases[] = {
      {PathOf({Node(MESSAGING_DEVICE_PATH, 3, Concat({Bytes({0}, 4), Bytes({5, 2}, 8)}))}), 0,
       u"Fibre Channel 5 LUN 2"},
      {PathOf({primaryMaster}), 1, u"SATA 0"},
      {PathOf({primaryMaster}), 0, u"Primary Master"},  // index 0: no drive of the information
      {PathOf({primaryMaster}), 2, u"Primary Master"},  // the slave's block says no SATA
      {PathOf({primaryMaster}), 3, u"Primary Master"},  // beyond the information
      {PathOf({kAtapiSecondarySlave}), 0, u"Secondary Slave"},
      {PathOf({Node(MESSAGING_DEVICE_PATH, MSG_USB_DP, {3, 0}),
               Node(MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP, {0, 0, 0, 0, 8, 6, 0x50})}),
       0, u"USB 8h - Mass Storage Device"},
      {PathOf({Node(MESSAGING_DEVICE_PATH, MSG_USB_DP, {3, 0}), Node(MESSAGING_DEVICE_PATH, 0x7E, {})}), 0, u"USB 3"},
      {PathOf({Node(MESSAGING_DEVICE_PATH, MSG_SCSI_DP, {1, 0, 7, 0})}), 0, u"SCSI 1 LUN 7"},
      {PathOf({Node(MESSAGING_DEVICE_PATH, MSG_MAC_ADDR_DP,
                    Concat({{0x52, 0x54, 0, 0x12, 0x34, 0x56}, std::vector<UINT8>(27, 0)}))}),
       0, u"Mac: 525400123456"},
      {PathOf({kPci1F2}), 0, u"(none)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Take(DevicePathLocationName(c.path, c.bbsIndex, hdd)), c.expected);
  }
  EXPECT_EQ(Take(DevicePathLocationName(PathOf({primaryMaster}), 1, {})), u"Primary Master") << "no information";
}

TEST_F(OptionNamesTest, ShortTextHasOneFormPerNode) {
  struct Case {
    std::vector<UINT8> path;
    std::u16string expected;
  };
  const Case cases[] = {
      {PathOf({Node(ACPI_DEVICE_PATH, ACPI_DP, Bytes({0x0A0341D0, 0}, 4)), kPci1F2, kAtapiSecondarySlave,
               MbrPartitionNode(1, 0x12345678)}),
       u"PCI(1F|2)\\ATA(Sec,Sl)\\HD(Part1,Sig12345678)"},
      {PathOf({Node(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP, Bytes({3}, 4))}), u"CDROM(Entry3)\\"},
      // A file node of two characters: only its own bytes are read.
      {PathOf({Node(MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, {'a', 0, 'b', 0})}), u"ab\\"},
      {PathOf({Node(MESSAGING_DEVICE_PATH, MSG_USB_DP, {2, 1}), Node(END_DEVICE_PATH_TYPE, 1), Node(0x30, 2)}),
       u"USB(2,1)\\DevicePath(Type 30, SubType 2)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Take(DevicePathToShortText(c.path)), c.expected);

  // A path longer than the buffer is cut, never overrun.
  std::vector<UINT8> longPath;
  for (int i = 0; i < 100; ++i) longPath.insert(longPath.end(), kPci1F2.begin(), kPci1F2.end());
  const std::u16string cut = Take(DevicePathToShortText(PathOf({longPath})));
  EXPECT_EQ(cut.size(), kShortTextChars - 1);
}

// A disk on a SATA controller with a partition on it, its driver naming it.
CHAR16 modelName[] = u"QEMU HARDDISK   ";
EFI_STATUS EFIAPI NameController(EFI_COMPONENT_NAME_PROTOCOL*, EFI_HANDLE, EFI_HANDLE, const CHAR8*, CHAR16** name) {
  *name = modelName;
  return EFI_SUCCESS;
}
UINT32 ideChannel = 0;
EFI_STATUS EFIAPI WhichIde(EFI_DISK_INFO_PROTOCOL*, UINT32* channel, UINT32* device) {
  *channel = ideChannel;
  *device = 0;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI PciAtDevice0Function1(EFI_PCI_IO_PROTOCOL*, UINTN* segment, UINTN* bus, UINTN* device,
                                        UINTN* function) {
  *segment = *bus = *device = 0;
  *function = 1;
  return EFI_SUCCESS;
}

class DriveNameTest : public BootTest {
 protected:
  DriveNameTest() {
    pci_.GetLocation = PciAtDevice0Function1;
    disk_info_.WhichIde = WhichIde;
    naming_.GetControllerName = NameController;
    naming_.SupportedLanguages = const_cast<CHAR8*>("en");
  }
  EFI_HANDLE Install(std::vector<UINT8> path, std::initializer_list<std::pair<const EFI_GUID*, void*>> more) {
    paths_.push_back(std::make_unique<std::vector<UINT8>>(std::move(path)));
    EFI_HANDLE handle = nullptr;
    EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &EFI_DEVICE_PATH_PROTOCOL_GUID, paths_.back()->data()),
              EFI_SUCCESS);
    for (const auto& [guid, interface] : more) {
      EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&handle, guid, interface), EFI_SUCCESS);
    }
    return handle;
  }
  // Controller, disk and partition; the disk's driver names it.
  void AddDrive(UINT8 messagingSubtype, bool withFileSystem) {
    const auto pci = Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {1, 0});
    const auto drive = Node(MESSAGING_DEVICE_PATH, messagingSubtype, {0, 0, 0, 0, 0, 0});
    Install(PathOf({pci}), {{&EFI_PCI_IO_PROTOCOL_GUID, &pci_}});
    EFI_HANDLE disk = Install(PathOf({pci, drive}),
                              {{&EFI_BLOCK_IO_PROTOCOL_GUID, &disk_io_}, {&EFI_DISK_INFO_PROTOCOL_GUID, &disk_info_}});
    EFI_HANDLE partition =
        Install(PathOf({pci, drive, MbrPartitionNode(1, 0xCAFE)}), {{&EFI_BLOCK_IO_PROTOCOL_GUID, &partition_io_}});
    if (withFileSystem) {
      EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&partition, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, &fs_),
                EFI_SUCCESS);
    }
    EFI_HANDLE driver = nullptr;
    EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&driver, &EFI_COMPONENT_NAME2_PROTOCOL_GUID, &naming_),
              EFI_SUCCESS);
    void* opened = nullptr;
    EXPECT_EQ(fake.Protocols().OpenProtocol(disk, &EFI_DISK_INFO_PROTOCOL_GUID, &opened, driver, disk,
                                            EFI_OPEN_PROTOCOL_BY_DRIVER),
              EFI_SUCCESS);
  }
  std::u16string Rename(const std::u16string& description) {
    return Take(GetHardDriveOptionName(PathOf({MbrPartitionNode(1, 0xCAFE), FileNode(u"\\EFI\\BOOT\\BOOTX64.EFI")}),
                                       reinterpret_cast<const CHAR16*>(description.c_str())));
  }

  EFI_PCI_IO_PROTOCOL pci_{};
  EFI_DISK_INFO_PROTOCOL disk_info_{};
  EFI_COMPONENT_NAME_PROTOCOL naming_{};
  EFI_BLOCK_IO_MEDIA disk_media_{1, FALSE, TRUE, FALSE, FALSE, FALSE, 512, 0, 0};
  EFI_BLOCK_IO_MEDIA partition_media_{1, FALSE, TRUE, TRUE, FALSE, FALSE, 512, 0, 0};
  EFI_BLOCK_IO_PROTOCOL disk_io_{0, &disk_media_, nullptr, nullptr, nullptr, nullptr};
  EFI_BLOCK_IO_PROTOCOL partition_io_{0, &partition_media_, nullptr, nullptr, nullptr, nullptr};
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL fs_{};
  std::vector<std::unique_ptr<std::vector<UINT8>>> paths_;
};

TEST_F(DriveNameTest, PartitionWithoutFileSystemSaysTheDriveIsNotPresentInFull) {
  AddDrive(MSG_SATA_DP, false);
  const std::u16string longDescription(60, u'D');
  EXPECT_EQ(Rename(longDescription), longDescription + u" (Drive not present)");
}

TEST_F(DriveNameTest, AmdChannelGetsItsPortLabel) {
  AddDrive(MSG_SATA_DP, true);
  ideChannel = 2;
  fake.Hardware().ScriptPortReads(0xCFC, {0x43B81022});
  EXPECT_EQ(Rename(u"UEFI OS"), u"UEFI OS (SATA6G_5: QEMU HARDDISK)");
}

TEST_F(DriveNameTest, NvmeDriveHasOnlyItsModelName) {
  AddDrive(MSG_NVME_NAMESPACE_DP, true);
  EXPECT_EQ(Rename(u"UEFI OS"), u"UEFI OS (QEMU HARDDISK)");
}

TEST_F(DriveNameTest, RenamesOnlyOptionsThatStartWithAPartition) {
  AddDrive(MSG_NVME_NAMESPACE_DP, true);
  PutOption(u"Boot0001", LOAD_OPTION_ACTIVE, u"Disk", PathOf({MbrPartitionNode(1, 0xCAFE), FileNode(u"\\a.efi")}));
  PutOption(u"Boot0002", LOAD_OPTION_ACTIVE, u"File", PathOf({FileNode(u"\\b.efi")}));
  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  RenameHardDriveBootOptions();
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(FindBootOption(1)->Description.Get())),
            u"Disk (QEMU HARDDISK)");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(FindBootOption(2)->Description.Get())), u"File");
}

}  // namespace

#include "boot/legacy_order.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "board/forms/ifr_builder.h"
#include "boot/bbs_table.h"
#include "boot/bootoptions.h"
#include "engine/forms_sources.h"
#include "engine/save_upcalls.h"
#include "engine/variables.h"
#include "platform/services.h"
#include "tests/host/boot/boot_fixture.h"
#include "textui/boot_upcalls.h"

namespace {

constexpr EFI_GUID kDisabledDevsGuid = {0xB4909CF3, 0x7B93, 0x4751, {0x9B, 0xD8, 0x5B, 0xA8, 0x22, 0x0B, 0x9B, 0xB2}};
constexpr UINT16 kFloppy = 1;
constexpr UINT16 kHardDisk = 2;
constexpr UINT16 kCdDvd = 3;
constexpr UINT16 kNetwork = 6;

using Words = std::vector<UINT16>;

// A "LegacyDevOrder" group: type, length, entries.
std::vector<UINT8> Group(UINT32 type, const Words& entries) {
  std::vector<UINT8> group(6 + entries.size() * 2);
  const UINT16 length = static_cast<UINT16>(2 + entries.size() * 2);
  std::memcpy(group.data(), &type, 4);
  std::memcpy(group.data() + 4, &length, 2);
  std::memcpy(group.data() + 6, entries.data(), entries.size() * 2);
  return group;
}
std::vector<UINT8> operator+(std::vector<UINT8> a, const std::vector<UINT8>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<UINT8> BbsPath(UINT16 type) {
  return PathOf({Node(BBS_DEVICE_PATH, BBS_BBS_DP, {static_cast<UINT8>(type), 0, 0, 0, 'L', 0})});
}

// The compatibility code's BBS table: exactly `count` entries, so that a
// write past it is caught.
struct FakeLegacyBios {
  EFI_LEGACY_BIOS_PROTOCOL protocol{};
  std::vector<UINT8> table;
  std::vector<std::vector<UINT8>> booted;
};
FakeLegacyBios* bios = nullptr;

EFI_STATUS EFIAPI GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL*, UINT16* hddCount, void** hddInfo, UINT16* bbsCount,
                             UINT8** table) {
  *hddCount = 0;
  *hddInfo = nullptr;
  *bbsCount = static_cast<UINT16>(bios->table.size() / kBbsEntrySize);
  *table = bios->table.data();
  return EFI_SUCCESS;
}

class LegacyOrderTest : public BootTest {
 protected:
  static constexpr UINTN kBbsEntries = 8;

  LegacyOrderTest() {
    LegacyBios = nullptr;
    CurrentLegacyGroup = {};
    bios_.table.assign(kBbsEntries * kBbsEntrySize, 0);
    bios_.protocol.GetBbsInfo = GetBbsInfo;
    bios = &bios_;
    for (UINTN i = 0; i < kBbsEntries; ++i) {
      paths_.push_back(PathOf({Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {static_cast<UINT8>(i), 0x1F})}));
      EFI_HANDLE handle = nullptr;
      IgnoreStatus(
          fake.Protocols().InstallProtocolInterface(&handle, &EFI_DEVICE_PATH_PROTOCOL_GUID, paths_.back().data()));
      const UINT64 value = reinterpret_cast<UINT64>(handle);
      std::memcpy(&bios_.table[i * kBbsEntrySize + kBbsDeviceHandleOffset], &value, sizeof(value));
      handles_.push_back(handle);
    }
    EFI_HANDLE handle = nullptr;
    IgnoreStatus(fake.Protocols().InstallProtocolInterface(&handle, &EFI_LEGACY_BIOS_PROTOCOL_GUID, &bios_.protocol));
  }
  ~LegacyOrderTest() override { bios = nullptr; }

  void PutLegacyDevOrder(const std::vector<UINT8>& value) {
    fake.Variables().Put(u"LegacyDevOrder", kLegacyDevOrderVariableGuid, value);
  }
  std::vector<UINT8> StoredLegacyDevOrder() {
    return fake.Variables().Data(u"LegacyDevOrder", kLegacyDevOrderVariableGuid).value_or(std::vector<UINT8>{});
  }
  UINT16 Count(const std::u16string& name) {
    const auto data = fake.Variables().Data(name, kLegacyDevOrderVariableGuid);
    if (!data || data->size() != 2) return 0xDEAD;
    return static_cast<UINT16>((*data)[0] | ((*data)[1] << 8));
  }
  void DisableDevices(std::initializer_list<UINTN> indexes) {
    std::vector<UINT8> list;
    for (UINTN i : indexes) list = list + paths_[i];
    fake.Variables().Put(u"DisabledDevs", kDisabledDevsGuid, list, 3);
  }
  UINT16 Priority(UINTN index) {
    UINT16 priority;
    std::memcpy(&priority, &bios_.table[index * kBbsEntrySize + kBbsPriorityOffset], 2);
    return priority;
  }
  void SetPriority(UINTN index, UINT16 priority) {
    std::memcpy(&bios_.table[index * kBbsEntrySize + kBbsPriorityOffset], &priority, 2);
  }
  // Options 1 (UEFI), 2 (legacy hard disk) and 3 (legacy CD/DVD) in that order.
  void PutThreeOptions() {
    PutOption(u"Boot0001", LOAD_OPTION_ACTIVE, u"Shell", PathOf({FileNode(u"\\shell.efi")}));
    PutOption(u"Boot0002", LOAD_OPTION_ACTIVE, u"Hard disks", BbsPath(kHardDisk));
    PutOption(u"Boot0003", LOAD_OPTION_ACTIVE, u"Optical", BbsPath(kCdDvd));
    PutOrder({1, 2, 3});
  }

  // A live variable table whose entry 8 is "LegacyDevOrder", bound before
  // the options are loaded so that their rebuild refreshes it.
  void BindLegacyDevOrder() {
    BindVariableTable(9, [](UINT32 i, VariableRecord& record) {
      if (i != IndexOf(VariableIndex::LegacyDevOrder)) return;
      std::memset(record.Name, 0, sizeof(record.Name));
      std::memcpy(record.Name, u"LegacyDevOrder", sizeof(u"LegacyDevOrder"));
      record.Guid = kLegacyDevOrderVariableGuid;
      record.Size = 16;
    });
  }

  FakeLegacyBios bios_;
  std::vector<std::vector<UINT8>> paths_;
  std::vector<EFI_HANDLE> handles_;
};

TEST_F(LegacyOrderTest, EachLegacyOptionTakesTheGroupOfItsTypeAndOptionsWithoutOneLeave) {
  PutOption(u"Boot0001", LOAD_OPTION_ACTIVE, u"Shell", PathOf({FileNode(u"\\shell.efi")}));
  PutOption(u"Boot0002", LOAD_OPTION_ACTIVE, u"Hard disks", BbsPath(kHardDisk));
  PutOption(u"Boot0004", LOAD_OPTION_ACTIVE, u"Floppy", BbsPath(kFloppy));
  PutOrder({1, 2, 4});
  PutLegacyDevOrder(Group(kCdDvd, {6}) + Group(kHardDisk, {1, 2}));
  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  EXPECT_EQ(StoredLegacyDevOrder(), Group(kHardDisk, {1, 2}));
  EXPECT_EQ(StoredOrder(), (Words{1, 2}));  // the floppy option has no group
  EXPECT_EQ(Count(u"LegacyDev"), 1);
  EXPECT_EQ(Count(u"LegacyGroup"), 0);
  const BootOptionRecord* disks = FindBootOption(2);
  ASSERT_NE(disks, nullptr);
  EXPECT_EQ(disks->LegacyGroupOffset, 0u);
  ASSERT_EQ(disks->LegacyDeviceCount, 2);
  EXPECT_EQ(disks->LegacyDevices.Get()[1].BbsIndex, 2);
}

// Disabled entries come back unless "DisabledDevs" lists their device (or
// the group is the embedded network's), and stay behind the enabled ones.
TEST_F(LegacyOrderTest, DisabledDevicesStayDisabledOnlyWhenListed) {
  struct Case {
    const char* what;
    UINT16 type;
    std::vector<UINTN> listed;
    Words stored;
    Words rebuilt;
  } cases[] = {
      {"listed", kHardDisk, {3}, {0xFF03, 4, 5}, {4, 5, 0xFF03}},
      {"not listed", kHardDisk, {}, {0xFF03, 4, 5}, {3, 4, 5}},
      {"listed but network", kNetwork, {3}, {0xFF03, 4}, {3, 4}},
      {"two listed", kHardDisk, {3, 1}, {0xFF03, 0xFF01, 4}, {4, 0xFF01, 0xFF03}},
  };
  for (const Case& c : cases) {
    PutOption(u"Boot0002", LOAD_OPTION_ACTIVE, u"Legacy", BbsPath(c.type));
    PutOrder({2});
    PutLegacyDevOrder(Group(c.type, c.stored));
    IgnoreStatus(RuntimeServices().SetVariable(u"DisabledDevs", &kDisabledDevsGuid, 0, 0, nullptr));
    std::vector<UINT8> list;
    for (UINTN i : c.listed) list = list + paths_[i];
    if (!list.empty()) fake.Variables().Put(u"DisabledDevs", kDisabledDevsGuid, list, 3);
    ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
    EXPECT_EQ(StoredLegacyDevOrder(), Group(c.type, c.rebuilt)) << c.what;
    BootOptions.Boot.Clear();
  }
}

TEST_F(LegacyOrderTest, DamagedOrderIsNeverRewrittenNorReadPast) {
  PutThreeOptions();
  const std::vector<UINT8> damaged[] = {
      Group(kHardDisk, {1}) + std::vector<UINT8>{3, 0, 0, 0, 0, 0},  // length 0
      Group(kHardDisk, {1}) + std::vector<UINT8>{3, 0, 0, 0, 1, 0},  // length 1
      Group(kHardDisk, {1}) + std::vector<UINT8>{3, 0, 0, 0, 40, 0, 1, 0},
      Group(kHardDisk, {1}) + std::vector<UINT8>{3, 0},  // a tail shorter than a group
  };
  for (const auto& value : damaged) {
    PutLegacyDevOrder(value);
    ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
    EXPECT_EQ(StoredLegacyDevOrder(), value);
    EXPECT_EQ(fake.Variables().Find(u"LegacyDev", kLegacyDevOrderVariableGuid), nullptr);
    BootOptions.Boot.Clear();
  }
}

TEST_F(LegacyOrderTest, NoLegacyBiosLeavesEverythingAsItWas) {
  IgnoreStatus(fake.Protocols().UninstallProtocolInterface(
      fake.Protocols().HandlesWith(EFI_LEGACY_BIOS_PROTOCOL_GUID)[0], &EFI_LEGACY_BIOS_PROTOCOL_GUID, &bios_.protocol));
  PutThreeOptions();
  PutLegacyDevOrder(Group(kHardDisk, {1}));
  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  EXPECT_EQ(StoredLegacyDevOrder(), Group(kHardDisk, {1}));
  EXPECT_EQ(FindBootOption(2)->LegacyDeviceCount, 0);
  EXPECT_EQ(RebuildLegacyDevOrder(), EFI_NOT_FOUND);
  EXPECT_EQ(PrioritizeBbsEntry(*FindBootOption(2), 0, false), EFI_NOT_FOUND);
}

// Booting one device gives it priority 0 and the enabled devices of every
// legacy option 1, 2, ... in "BootOrder" order; devices outside the BBS
// table are passed over.
TEST_F(LegacyOrderTest, BootingADeviceGivesItTheFirstPriority) {
  PutThreeOptions();
  PutLegacyDevOrder(Group(kHardDisk, {0xFF03, 4, 5, 0x40}) + Group(kCdDvd, {6, 0xFF07}));
  DisableDevices({3, 7});
  SetPriority(0, kBbsIgnoreEntry);
  SetPriority(2, kBbsDoNotBoot);
  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  EXPECT_EQ(StoredLegacyDevOrder(), Group(kHardDisk, {4, 5, 0x40, 0xFF03}) + Group(kCdDvd, {6, 0xFF07}));
  const BootOptionRecord& disks = *FindBootOption(2);
  ASSERT_EQ(disks.LegacyDevices.Get()[1].BbsIndex, 5);
  ASSERT_EQ(PrioritizeBbsEntry(disks, 1, false), EFI_SUCCESS);
  const Words priorities = {Priority(0), Priority(1), Priority(2), Priority(3),
                            Priority(4), Priority(5), Priority(6), Priority(7)};
  EXPECT_EQ(priorities,
            (Words{kBbsIgnoreEntry, kBbsUnprioritized, kBbsDoNotBoot, kBbsUnprioritized, 1, 0, 2, kBbsUnprioritized}));
}

TEST_F(LegacyOrderTest, PrioritiesForAnOptionFollowTheRestOfTheOrder) {
  PutThreeOptions();
  PutLegacyDevOrder(Group(kHardDisk, {4, 5}) + Group(kCdDvd, {6}));
  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  const Words rest = {3, 1, 2};
  ASSERT_EQ(PrepareBbsPriorities(*FindBootOption(3), rest.data(), rest.size()), EFI_SUCCESS);
  EXPECT_EQ((Words{Priority(6), Priority(4), Priority(5)}), (Words{0, 1, 2}));
  ASSERT_EQ(PrepareBbsPriorities(*FindBootOption(2), nullptr, 0), EFI_SUCCESS);
  EXPECT_EQ((Words{Priority(4), Priority(5), Priority(6)}), (Words{0, 1, kBbsUnprioritized}));
}

TEST_F(LegacyOrderTest, DevicesAreNamedByTheirRomOrByKind) {
  const char rom[] = "SATA: ST1000DM010";
  fake.Hardware().SetMemory(0x9F000 + 0x10, std::vector<UINT8>(rom, rom + sizeof(rom)));
  const UINT16 segment = 0x9F00;
  const UINT16 offset = 0x10;
  std::memcpy(&bios_.table[4 * kBbsEntrySize + kBbsDescSegmentOffset], &segment, 2);
  std::memcpy(&bios_.table[4 * kBbsEntrySize + kBbsDescOffsetOffset], &offset, 2);
  const UINT16 type = kHardDisk;
  std::memcpy(&bios_.table[5 * kBbsEntrySize + kBbsDeviceTypeOffset], &type, 2);
  PutThreeOptions();
  PutLegacyDevOrder(Group(kHardDisk, {4, 5}));
  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  const BootOptionRecord& disks = *FindBootOption(2);
  EXPECT_EQ(std::u16string(disks.LegacyDevices.Get()[0].Name), u"SATA: ST1000DM010");
  // Without the driver's strings the kinds read in English.
  EXPECT_EQ(std::u16string(disks.LegacyDevices.Get()[1].Name), u"Unknown HDD");
}

UINTN orderChanges = 0;
void NoteOrderChange() { ++orderChanges; }

// The setup side: the cached groups hold the disabled marker in place of a
// disabled device; the save turns the marker back into a disabled entry and
// lists the device, and the next POST keeps it disabled.
TEST_F(LegacyOrderTest, DeviceDisabledInSetupIsSavedListedAndStaysDisabled) {
  PutThreeOptions();
  PutLegacyDevOrder(Group(kHardDisk, {3, 4, 5}) + Group(kCdDvd, {6}));
  BindLegacyDevOrder();
  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  SelectLegacyGroup(0);
  const UINT16 marker = BootOptions.BootDisabledMarker;
  const UINT32 index = IndexOf(VariableIndex::LegacyDevOrder);
  ASSERT_EQ(SetVariableBytes(index, 6, 2, &marker), EFI_SUCCESS);  // device 3 off
  const BootOptionRecord& disks = *FindBootOption(2);
  EXPECT_EQ(std::u16string(GetLegacyOptionDisplayName(disks)), disks.LegacyDevices.Get()[1].Name);

  orderChanges = 0;
  ASSERT_EQ(SaveLegacyDevOrderFromCache(VariableCache[index], NoteOrderChange), EFI_SUCCESS);
  EXPECT_EQ(orderChanges, 1u);
  EXPECT_EQ(StoredLegacyDevOrder(), Group(kHardDisk, {4, 5, 0xFF03}) + Group(kCdDvd, {6}));
  EXPECT_EQ(fake.Variables().Data(u"DisabledDevs", kDisabledDevsGuid), paths_[3]);
  ReleaseVariableCache();
  FreeVariableSnapshot();
  BootOptions.Boot.Clear();
  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  EXPECT_EQ(StoredLegacyDevOrder(), Group(kHardDisk, {4, 5, 0xFF03}) + Group(kCdDvd, {6}));
}

TEST_F(LegacyOrderTest, GroupWithEveryDeviceOffIsNamedDisabled) {
  PutThreeOptions();
  PutLegacyDevOrder(Group(kHardDisk, {3, 4}));
  BindLegacyDevOrder();
  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  SelectLegacyGroup(0);
  const UINT16 marker = BootOptions.BootDisabledMarker;
  const UINT32 index = IndexOf(VariableIndex::LegacyDevOrder);
  ASSERT_EQ(SetVariableBytes(index, 6, 2, &marker), EFI_SUCCESS);
  ASSERT_EQ(SetVariableBytes(index, 6, 2, &marker), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(GetLegacyOptionDisplayName(*FindBootOption(2))), u"Disabled in BBS Order");
  // An offset outside the current group's entries is refused.
  EXPECT_TRUE(EFI_ERROR(SetVariableBytes(index, 10, 2, &marker)));
}

// The order questions of the BBS priority page, one per entry of the
// group, each at the entry's offset in the cached "LegacyDevOrder".
std::vector<UINT8> questionBytes;
ByteSpan QuestionPackage(const UINT8* opcode) {
  const UINT8* start = questionBytes.data();
  if (opcode < start || opcode >= start + questionBytes.size()) return {};
  return ByteSpan(opcode, static_cast<UINTN>(start + questionBytes.size() - opcode));
}

TEST_F(LegacyOrderTest, OrderQuestionsStepToTheirNeighboursInTheCurrentGroup) {
  PutThreeOptions();
  PutLegacyDevOrder(Group(kHardDisk, {3, 4, 5}) + Group(kCdDvd, {6}));
  BindLegacyDevOrder();
  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  const FormsSources savedForms = Forms;
  Forms.packageBytesFrom = QuestionPackage;
  const auto question = [](UINT16 offset) {
    IfrBuilder ifr;
    ifr.OneOf({.prompt = 10, .questionId = 1, .varStoreId = 1, .varOffset = offset}).Option(20, 0).End();
    questionBytes.assign(ifr.Bytes().begin(), ifr.Bytes().end());
    ControlRecord control{};
    control.Opcode = reinterpret_cast<UINT64>(questionBytes.data());
    return control;
  };
  UINT16 value = 0;
  EXPECT_EQ(GetLegacyOrderNeighbour(question(6), true, &value), EFI_NOT_FOUND);  // no group chosen
  SelectLegacyGroup(0);
  const UINT16 marker = BootOptions.BootDisabledMarker;
  ASSERT_EQ(SetVariableBytes(IndexOf(VariableIndex::LegacyDevOrder), 6, 2, &marker),
            EFI_SUCCESS);  // device 3 off: 4, 5, marker
  struct Case {
    UINT16 offset;
    bool up;
    UINT16 neighbour;
  };
  const Case cases[] = {{6, true, 4},  {6, false, 5},      {8, true, 4},
                        {8, false, 5}, {10, true, marker}, {10, false, marker}};
  for (const Case& c : cases) {
    value = 0;
    ASSERT_EQ(GetLegacyOrderNeighbour(question(c.offset), c.up, &value), EFI_SUCCESS) << c.offset;
    EXPECT_EQ(value, c.neighbour) << c.offset << (c.up ? " up" : " down");
  }
  // The next group's entry and an odd offset are not the current group's.
  EXPECT_EQ(GetLegacyOrderNeighbour(question(12), true, &value), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GetLegacyOrderNeighbour(question(7), true, &value), EFI_INVALID_PARAMETER);
  Forms = savedForms;
}

}  // namespace

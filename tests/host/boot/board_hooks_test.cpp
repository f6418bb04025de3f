#include "boot/board_hooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "boot/bbs_table.h"
#include "boot/bootoptions.h"
#include "engine/named_events.h"
#include "engine/variables.h"
#include "platform/board/board_acpi_table.h"
#include "platform/board/board_boot_notify.h"
#include "platform/board/board_device.h"
#include "platform/board/board_key_poll.h"
#include "platform/board/board_os_loader.h"
#include "platform/board/board_reset_request.h"
#include "platform/board/setup_services.h"
#include "platform/board/tcg_setup_data.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/simple_file_system.h"
#include "platform/uefi/simple_text_in.h"
#include "tests/host/boot/boot_fixture.h"

namespace {

constexpr EFI_GUID kConInReadyGroup = {0x1BB13967, 0x8B24, 0x411B, {0x98, 0x28, 0x18, 0xD2, 0x85, 0xA9, 0xCC, 0x4D}};
constexpr EFI_GUID kUpdateCountGuid = {0x81C76078, 0xBFDE, 0x4368, {0x97, 0x90, 0x57, 0x09, 0x14, 0xC0, 0x1A, 0x65}};
constexpr EFI_GUID kBbsPopupGuid = {0xB540A530, 0x6978, 0x4DA7, {0x91, 0xCB, 0x72, 0x07, 0xD7, 0x64, 0xD2, 0x62}};
constexpr EFI_GUID kAcpi20TableGuid = {0x8868E871, 0xE4F1, 0x11D3, {0xBC, 0x22, 0x00, 0x80, 0xC7, 0x3C, 0x88, 0x81}};
constexpr EFI_GUID kCpuPageGuid = {0x3A997502, 0x647A, 0x4C82, {0x99, 0x8E, 0x52, 0xEF, 0x94, 0x86, 0xA2, 0x47}};

// What the board's protocols heard, reset by each test.
struct Heard {
  UINTN keyPolls;
  UINT64 keyPollArgument;
  UINTN setupEntries;
  UINTN beforeBoots;
  UINTN afterBoots;
  UINTN groupSignals;
  std::vector<std::vector<UINT8>> placed;
  std::vector<std::vector<UINT8>> ataCommands;
  UINTN legacyBoots;
};
Heard heard;

EFI_STATUS EFIAPI PollKeys(BOARD_KEY_POLL_PROTOCOL*, UINT64 argument) {
  ++heard.keyPolls;
  heard.keyPollArgument = argument;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI NoteSetupEntry() {
  ++heard.setupEntries;
  return EFI_SUCCESS;
}
BOOLEAN EFIAPI Refuse() { return FALSE; }
EFI_STATUS EFIAPI NoRequest(BoardLoaderRequest*) { return EFI_NOT_FOUND; }
EFI_STATUS EFIAPI NoteBeforeBoot() {
  ++heard.beforeBoots;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI NoteAfterBoot() {
  ++heard.afterBoots;
  return EFI_SUCCESS;
}
void EFIAPI NoteGroupSignal(EFI_EVENT, void*) { ++heard.groupSignals; }

constexpr UINT64 kRegionAddress = 0xF5000;
constexpr UINT64 kRsdpBytes = 36;
EFI_STATUS EFIAPI PlaceTable(const void* data, UINT64, UINT64 size, BoardLegacyRegion* region) {
  auto* bytes = static_cast<const UINT8*>(data);
  heard.placed.emplace_back(bytes, bytes + size);
  if (region != nullptr) *region = {.Address = kRegionAddress, .Size = size};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SendAtaCommand(BOARD_DEVICE_PROTOCOL*, void*, const UINT8* command) {
  heard.ataCommands.emplace_back(command, command + kBoardAtaCommandSize);
  return EFI_SUCCESS;
}

// One drive record of the board's controller, linked into its list.
struct DriveRecord {
  UINT8 bytes[kBoardDriveRecordSize] = {};
  void Describe(UINT16 setUp, UINT8 caps, UINT16 features) {
    std::memcpy(bytes + kBoardDriveSetupOffset, &setUp, 2);
    bytes[kBoardDriveCapsOffset] = caps;
    std::memcpy(bytes + kBoardDriveFeaturesOffset, &features, 2);
  }
  BoardListLink* Link() { return reinterpret_cast<BoardListLink*>(bytes + kBoardDriveLinkOffset); }
};

EFI_LEGACY_BIOS_PROTOCOL legacyBios{};
UINT8 bbsTable[4 * kBbsEntrySize] = {};
EFI_STATUS EFIAPI GetBbsInfo(EFI_LEGACY_BIOS_PROTOCOL*, UINT16* hddCount, void** hddInfo, UINT16* bbsCount,
                             UINT8** table) {
  *hddCount = 0;
  *hddInfo = nullptr;
  *bbsCount = 4;
  *table = bbsTable;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI LegacyBoot(EFI_LEGACY_BIOS_PROTOCOL*, EFI_DEVICE_PATH_PROTOCOL*, UINT32, void*) {
  ++heard.legacyBoots;
  return EFI_LOAD_ERROR;
}

// The setup services as far as the board's functions use them: the cached
// variables by name.
EFI_STATUS EFIAPI FindCachedVariable(const CHAR16* name, const EFI_GUID* guid, UINT8** buffer, UINTN* size) {
  for (UINT32 i = 0; i < VariableCount(); ++i) {
    const VariableRecord* record = VariableRecordAt(i);
    if (record->Guid != *guid || std::u16string_view(record->Name) != std::u16string_view(name)) continue;
    *buffer = VariableCache[i].Buffer;
    *size = VariableCache[i].Size;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

constexpr EFI_GUID kSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr EFI_GUID kSecureBootSetupGuid = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr UINTN kSetupSize = 449;
constexpr UINT32 kSyscfg = 0xC0010010;
constexpr UINT32 kFixedMtrrs[] = {0x26C, 0x26D, 0x26E, 0x26F};

void Name(VariableRecord& record, const std::u16string& name, const EFI_GUID& guid, UINT16 size) {
  std::memset(record.Name, 0, sizeof(record.Name));
  std::memcpy(record.Name, name.c_str(), name.size() * 2);
  record.Guid = guid;
  record.Size = size;
  record.Attributes = 7;
}

class BoardHooksTest : public BootTest {
 public:
  BoardHooksTest() {
    heard = {};
    LegacyBios = nullptr;
    std::memset(bbsTable, 0, sizeof(bbsTable));
    legacyBios = {};
    legacyBios.GetBbsInfo = GetBbsInfo;
    legacyBios.LegacyBoot = LegacyBoot;
    services.FindVariableCacheByName = FindCachedVariable;
    IgnoreStatus(fake.Misc().InstallConfigurationTable(&kAcpi20TableGuid, rsdp));
    drive.Describe(0, kDriveSata, kPreservationOn);
    drives.Drives = {drive.Link(), drive.Link()};
    drives.SendAtaCommand = SendAtaCommand;
    *drive.Link() = {&drives.Drives, &drives.Drives};
    for (UINTN i = 0; i < sizeof(tcg.Bytes); ++i) tcg.Bytes[i] = static_cast<UINT8>(0x40 + i);
    tcg.Features = 0x1B;  // bits 0, 1, 3 and 4
  }
  void TearDown() override {
    IgnoreStatus(fake.Misc().InstallConfigurationTable(&kAcpi20TableGuid, nullptr));
    BootTest::TearDown();
  }

  FakeFirmware& Fake() { return fake; }
  void Install(const EFI_GUID& guid, void* interface) {
    EFI_HANDLE handle = nullptr;
    ASSERT_FALSE(EFI_ERROR(fake.Protocols().InstallProtocolInterface(&handle, &guid, interface)));
  }

  // "Setup" (0) and "SecureBootSetup" (1) in the live table, cached from
  // the stored values.
  void CacheSetup(std::vector<UINT8> setup, UINT8 secureBoot = 0) {
    fake.Variables().Put(u"Setup", kSetupGuid, std::move(setup));
    fake.Variables().Put(u"SecureBootSetup", kSecureBootSetupGuid, {secureBoot});
    BindVariableTable(2, [](UINT32 i, VariableRecord& record) {
      if (i == 0) Name(record, u"Setup", kSetupGuid, kSetupSize);
      if (i == 1) Name(record, u"SecureBootSetup", kSecureBootSetupGuid, 1);
    });
    ASSERT_FALSE(EFI_ERROR(BuildVariableCache(&VariableCache)));
  }
  UINT8 CachedSetup(UINTN offset) const { return VariableCache[0].Buffer[offset]; }

  // Option 3 is a legacy hard-disk option with `devices` devices, and the
  // one being booted.
  void BootLegacyOption(UINT16 devices) {
    PutOption(u"Boot0003", LOAD_OPTION_ACTIVE, u"Hard disk", PathOf({Node(BBS_DEVICE_PATH, BBS_BBS_DP, {2, 0, 0, 0})}));
    PutOrder({3});
    ASSERT_FALSE(EFI_ERROR(InitBootOptions()));
    FindBootOption(3)->LegacyDeviceCount = devices;
    const UINT16 current = 3;
    fake.Variables().Put(u"BootCurrent", EFI_GLOBAL_VARIABLE, {static_cast<UINT8>(current), 0});
  }

  void PrepareLegacyRegion() {
    std::vector<UINT8> setup(kSetupSize, 0);
    setup[432] = 1;  // CSM on
    fake.Variables().Put(u"Setup", kSetupGuid, setup);
    fake.Hardware().SetMemory(kRegionAddress, std::vector<UINT8>(kRsdpBytes, 0xAA));
    fake.Hardware().SetMsr(kSyscfg, 0x740600);
    for (UINT32 msr : kFixedMtrrs) fake.Hardware().SetMsr(msr, 0x0505050505050505 + msr);
  }
  bool LegacyRegionCleared() {
    for (UINT64 i = 0; i < kRsdpBytes; ++i) {
      if (fake.Hardware().Memory(kRegionAddress + i) != 0) return false;
    }
    for (UINT32 msr : kFixedMtrrs) {
      if (fake.Hardware().Msr(msr) != 0x0505050505050505 + msr) return false;
    }
    return fake.Hardware().Msr(kSyscfg) == 0x740600;
  }

  static constexpr UINT8 kDriveSata = 0x40;
  static constexpr UINT16 kPreservationOn = 0x02;

  BOARD_RESET_REQUEST resetRequest{.Requested = 1, .ResetType = EfiResetWarm};
  BOARD_KEY_POLL_PROTOCOL keyPoll{nullptr, PollKeys};
  BOARD_OS_LOADER_PROTOCOL loader{nullptr, NoteSetupEntry, Refuse, NoRequest};
  BOARD_BOOT_NOTIFY_PROTOCOL bootNotify{NoteBeforeBoot, NoteAfterBoot};
  BOARD_ACPI_TABLE_PROTOCOL acpi{nullptr, PlaceTable};
  BOARD_DEVICE_PROTOCOL drives{};
  DriveRecord drive;
  TCG_SETUP_DATA tcg{};
  SETUP_SERVICES_PROTOCOL services{};
  UINT8 rsdp[kRsdpBytes] = {'R', 'S', 'D', ' ', 'P', 'T', 'R', ' '};
};

// One board function: the protocol it needs (with what else the row's
// world holds), how it runs, and whether it did its work.
struct HookRow {
  const char* name;
  std::function<void(BoardHooksTest&)> world;
  std::function<void(BoardHooksTest&)> provide;
  std::function<void(BoardHooksTest&)> run;
  std::function<bool(BoardHooksTest&)> worked;
};

const HookRow kHookRows[] = {
    {"ResetIfBoardRequested", nullptr,
     [](BoardHooksTest& t) { t.Install(BOARD_RESET_REQUEST_PROTOCOL_GUID, &t.resetRequest); },
     [](BoardHooksTest&) { ResetIfBoardRequested(); },
     [](BoardHooksTest& t) {
       const auto resets = t.Fake().Runtime().TakeResets();
       return resets.size() == 1 && resets[0].type == EfiResetWarm && t.resetRequest.Requested == 0;
     }},
    {"CallBoardKeyPollProtocol", nullptr,
     [](BoardHooksTest& t) { t.Install(BOARD_KEY_POLL_PROTOCOL_GUID, &t.keyPoll); },
     [](BoardHooksTest&) { CallBoardKeyPollProtocol(7, 9); },
     [](BoardHooksTest&) { return heard.keyPolls == 1 && heard.keyPollArgument == 0; }},
    {"NotifyBoardSetupEntry", nullptr, [](BoardHooksTest& t) { t.Install(BOARD_OS_LOADER_PROTOCOL_GUID, &t.loader); },
     [](BoardHooksTest&) { NotifyBoardSetupEntry(); }, [](BoardHooksTest&) { return heard.setupEntries == 1; }},
    {"NotifyBoardBeforeBoot", nullptr,
     [](BoardHooksTest& t) { t.Install(BOARD_BOOT_NOTIFY_PROTOCOL_GUID, &t.bootNotify); },
     [](BoardHooksTest&) { NotifyBoardBeforeBoot(); },
     [](BoardHooksTest&) { return heard.beforeBoots == 1 && heard.afterBoots == 0; }},
    {"NotifyBoardAfterBoot", nullptr,
     [](BoardHooksTest& t) { t.Install(BOARD_BOOT_NOTIFY_PROTOCOL_GUID, &t.bootNotify); },
     [](BoardHooksTest&) { NotifyBoardAfterBoot(); },
     [](BoardHooksTest&) { return heard.afterBoots == 1 && heard.beforeBoots == 0; }},
    {"CallBoardAcpiProtocolBeforeBoot", nullptr,
     [](BoardHooksTest& t) { t.Install(BOARD_ACPI_TABLE_PROTOCOL_GUID, &t.acpi); },
     [](BoardHooksTest&) { CallBoardAcpiProtocolBeforeBoot(); },
     [](BoardHooksTest& t) {
       const std::vector<UINT8> signature = {'I', 'F', 'E', '$', 0};
       return heard.placed.size() == 2 && heard.placed[0] == std::vector<UINT8>(t.rsdp, t.rsdp + kRsdpBytes) &&
              heard.placed[1] == signature;
     }},
    {"SetLegacyRegionReadWrite", [](BoardHooksTest& t) { t.PrepareLegacyRegion(); },
     [](BoardHooksTest& t) { t.Install(BOARD_ACPI_TABLE_PROTOCOL_GUID, &t.acpi); },
     [](BoardHooksTest&) {
       CallBoardAcpiProtocolBeforeBoot();
       SetLegacyRegionReadWrite();
     },
     [](BoardHooksTest& t) { return t.LegacyRegionCleared(); }},
    {"RetryLegacyBootDevices", [](BoardHooksTest& t) { t.BootLegacyOption(3); },
     [](BoardHooksTest& t) { t.Install(EFI_LEGACY_BIOS_PROTOCOL_GUID, &legacyBios); },
     [](BoardHooksTest&) { RetryLegacyBootDevices(); }, [](BoardHooksTest&) { return heard.legacyBoots == 2; }},
    {"SendAtaSetFeaturesBeforeReset", nullptr,
     [](BoardHooksTest& t) { t.Install(BOARD_DEVICE_PROTOCOL_GUID, &t.drives); },
     [](BoardHooksTest&) { SendAtaSetFeaturesBeforeReset(); },
     [](BoardHooksTest&) {
       if (heard.ataCommands.size() != 1) return false;
       std::vector<UINT8> expected(kBoardAtaCommandSize, 0);
       expected[12] = 0x90;
       expected[14] = 6;
       expected[23] = 0xEF;
       return heard.ataCommands[0] == expected;
     }},
    {"MirrorTpmStateIntoSetup", [](BoardHooksTest& t) { t.CacheSetup(std::vector<UINT8>(kSetupSize, 0)); },
     [](BoardHooksTest& t) {
       t.Install(SETUP_SERVICES_PROTOCOL_GUID, &t.services);
       t.Install(TCG_SETUP_DATA_PROTOCOL_GUID, &t.tcg);
     },
     [](BoardHooksTest&) { MirrorTpmStateIntoSetup(); },
     [](BoardHooksTest& t) { return t.CachedSetup(20) == t.tcg.Bytes[19] && t.CachedSetup(17) == t.tcg.Bytes[3]; }},
    {"InitCsmPolicyHook",
     [](BoardHooksTest& t) {
       std::vector<UINT8> setup(kSetupSize, 0);
       setup[432] = 2;
       t.CacheSetup(setup, 1);
     },
     [](BoardHooksTest& t) { t.Install(SETUP_SERVICES_PROTOCOL_GUID, &t.services); },
     [](BoardHooksTest&) {
       InitCsmPolicyHook();
       SignalNamedEvent(kBeforeSaveEventGuid);
     },
     [](BoardHooksTest& t) { return t.CachedSetup(438) == 5 && t.CachedSetup(432) == 2; }},
};

class BoardHookRows : public BoardHooksTest, public ::testing::WithParamInterface<std::tuple<HookRow, bool>> {};

// Each board function does its work when its protocol is there, and with
// it missing returns without work and without a fault.
TEST_P(BoardHookRows, WorksWithItsProtocolAndIsQuietWithout) {
  const auto& [row, present] = GetParam();
  if (row.world) row.world(*this);
  if (present) row.provide(*this);
  row.run(*this);
  EXPECT_EQ(row.worked(*this), present) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Board, BoardHookRows, ::testing::Combine(::testing::ValuesIn(kHookRows), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Present" : "_Absent");
                         });

TEST_F(BoardHooksTest, ConsoleGroupIsSignalledNowOrWhenInputAppears) {
  ScopedEvent member;
  ASSERT_FALSE(EFI_ERROR(BootServices().CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, NoteGroupSignal, nullptr,
                                                      &kConInReadyGroup, member.OutParam())));
  SignalConInReadyGroup();
  EXPECT_EQ(heard.groupSignals, 1u);

  EFI_HANDLE input = fake.TextInput().Handle();
  void* simple = fake.Protocols().Interface(input, EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID);
  ASSERT_FALSE(
      EFI_ERROR(fake.Protocols().UninstallProtocolInterface(input, &EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID, simple)));
  SignalConInReadyGroup();
  SignalConInReadyGroup();  // one watch, not two
  EXPECT_EQ(heard.groupSignals, 1u);
  ASSERT_FALSE(
      EFI_ERROR(fake.Protocols().InstallProtocolInterface(&input, &EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID, simple)));
  EXPECT_EQ(heard.groupSignals, 2u);
}

TEST_F(BoardHooksTest, MarksAndCountsGoToTheirVariables) {
  fake.Variables().Put(u"LastBoot", kBbsPopupGuid, {1});
  DeleteLastBootVariable();
  EXPECT_EQ(fake.Variables().Find(u"LastBoot", kBbsPopupGuid), nullptr);

  MarkBbsPopupCalled();
  const auto* mark = fake.Variables().Find(u"BbsPopupCalled", kBbsPopupGuid);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->data, (std::vector<UINT8>{0xAA, 0x55, 0xAA, 0x55}));
  EXPECT_EQ(mark->attributes, EFI_VARIABLE_BOOTSERVICE_ACCESS);

  IncrementUpdateCount();  // missing counts as 0
  EXPECT_EQ(fake.Variables().Data(u"SetUpdateCountVar", kUpdateCountGuid), (std::vector<UINT8>{1, 0, 0, 0}));
  fake.Variables().Put(u"SetUpdateCountVar", kUpdateCountGuid, {0xFF, 0, 0, 0});
  IncrementUpdateCount();
  const auto* count = fake.Variables().Find(u"SetUpdateCountVar", kUpdateCountGuid);
  EXPECT_EQ(count->data, (std::vector<UINT8>{0, 1, 0, 0}));
  EXPECT_EQ(count->attributes, 7u);
}

TEST_F(BoardHooksTest, ExtendedCmosFlagLosesOnlyItsBit) {
  fake.Hardware().ScriptPortReads(0x73, {0xFF});
  ClearExtendedCmosFlag();
  using Write = HardwareModel::PortWriteRecord;
  EXPECT_EQ(fake.Hardware().PortWrites(), (std::vector<Write>{{0x72, 1, 0x84}, {0x73, 1, 0xFD}}));
}

TEST_F(BoardHooksTest, ExitFlagKeepsTheTablesFromTheBoardAndTheRegionUntouched) {
  PrepareLegacyRegion();
  Install(BOARD_ACPI_TABLE_PROTOCOL_GUID, &acpi);
  fake.Variables().Put(u"Exitflag", BOARD_ACPI_TABLE_PROTOCOL_GUID, {1});
  CallBoardAcpiProtocolBeforeBoot();
  SetLegacyRegionReadWrite();
  EXPECT_TRUE(heard.placed.empty());
  EXPECT_EQ(fake.Hardware().Memory(kRegionAddress), 0xAA);
}

TEST_F(BoardHooksTest, RegionStaysWhileTheCsmIsOff) {
  PrepareLegacyRegion();
  fake.Variables().Put(u"Setup", kSetupGuid, std::vector<UINT8>(kSetupSize, 0));
  Install(BOARD_ACPI_TABLE_PROTOCOL_GUID, &acpi);
  CallBoardAcpiProtocolBeforeBoot();
  SetLegacyRegionReadWrite();
  EXPECT_EQ(fake.Hardware().Memory(kRegionAddress), 0xAA);
}

TEST_F(BoardHooksTest, LegacyRetriesCoverTheOtherDevicesOnly) {
  Install(EFI_LEGACY_BIOS_PROTOCOL_GUID, &legacyBios);
  for (const auto& [devices, retries] : {std::pair<UINT16, UINTN>{0, 0}, {1, 0}, {2, 1}}) {
    heard.legacyBoots = 0;
    BootLegacyOption(devices);
    RetryLegacyBootDevices();
    EXPECT_EQ(heard.legacyBoots, retries) << devices << " devices";
    BootOptions.Boot.Clear();
  }
}

TEST_F(BoardHooksTest, OnlyQualifyingDrivesForgetTheirSettings) {
  DriveRecord unset;
  DriveRecord parallel;
  DriveRecord alreadyOff;
  unset.Describe(0xFFFF, kDriveSata, kPreservationOn);
  parallel.Describe(0, 0, kPreservationOn);
  alreadyOff.Describe(0, kDriveSata, kPreservationOn | 0x04);
  DriveRecord* chain[] = {&unset, &parallel, &alreadyOff, &drive};
  BoardListLink* previous = &drives.Drives;
  for (DriveRecord* record : chain) {
    previous->Next = record->Link();
    record->Link()->Previous = previous;
    previous = record->Link();
  }
  previous->Next = &drives.Drives;
  Install(BOARD_DEVICE_PROTOCOL_GUID, &drives);
  SendAtaSetFeaturesBeforeReset();
  EXPECT_EQ(heard.ataCommands.size(), 1u);
}

TEST_F(BoardHooksTest, TpmStateIsMirroredByteForByte) {
  std::vector<UINT8> setup(kSetupSize, 0);
  setup[40] = 1;  // TPM switch on
  CacheSetup(setup);
  Install(SETUP_SERVICES_PROTOCOL_GUID, &services);
  Install(TCG_SETUP_DATA_PROTOCOL_GUID, &tcg);
  fake.Variables().Put(u"PCRBitmap", {0x70FFF0FF, 0xA543, 0x45B9, {0x8B, 0xE3, 0x1B, 0xDB, 0x90, 0x41, 0x20, 0x80}},
                       {0x35, 0, 0, 0});  // banks 0, 2, 4 and bit 5, which is not a bank
  fake.Hardware().SetMemory(0xFED40000, std::vector<UINT8>{0xFF});
  MirrorTpmStateIntoSetup();
  const std::pair<UINTN, UINT8> expected[] = {{20, tcg.Bytes[19]},
                                              {17, tcg.Bytes[3]},
                                              {9, tcg.Bytes[4]},
                                              {16, tcg.Bytes[8]},
                                              {10, tcg.Bytes[9]},
                                              {11, tcg.Bytes[10]},
                                              {12, tcg.Bytes[11]},
                                              {14, tcg.Bytes[12]},
                                              {15, tcg.Bytes[13]},
                                              {19, tcg.Bytes[14]},
                                              {18, 1},
                                              {28, 1},
                                              {29, 0},
                                              {30, 4},
                                              {31, 0},
                                              {32, 16},
                                              {25, tcg.Bytes[23]},
                                              {33, 1},
                                              {34, 2},
                                              {35, 0},
                                              {36, 8},
                                              {37, 1}};
  for (const auto& [offset, value] : expected) EXPECT_EQ(CachedSetup(offset), value) << "Setup byte " << offset;
}

// The effective CSM state after the first save of a session, from the
// choice, the secure-boot setting and the forcing variable.
TEST_F(BoardHooksTest, CsmStateFollowsChoiceSecureBootAndForce) {
  struct Case {
    UINT8 atStart;
    UINT8 choice;
    UINT8 secureBoot;
    bool forced;
    UINT8 state;
    bool ordersDropped;
  };
  const Case cases[] = {
      {1, 0, 1, false, 2, false},  // automatic with secure boot: off
      {1, 0, 0, false, 1, false},  // automatic without: on
      {2, 0, 1, true, 1, true},    // forced on, from off: the default orders go
      {2, 1, 1, false, 1, true},   // chosen on from off
      {1, 2, 0, false, 2, false},  // chosen off
  };
  Install(SETUP_SERVICES_PROTOCOL_GUID, &services);
  for (const Case& c : cases) {
    std::vector<UINT8> setup(kSetupSize, 0);
    setup[431] = c.choice;
    setup[432] = c.atStart;
    fake.Variables().Put(u"DefaultBootOrder",
                         {0x45CF35F6, 0x0D6E, 0x4D04, {0x85, 0x6A, 0x03, 0x70, 0xA5, 0xB1, 0x6F, 0x53}}, {1, 0});
    if (c.forced) fake.Variables().Put(u"ForceCsmEnable", kSetupGuid, {1});
    CacheSetup(setup, c.secureBoot);
    InitCsmPolicyHook();
    SignalNamedEvent(kBeforeSaveEventGuid);
    SignalNamedEvent(kBeforeSaveEventGuid);  // the second save of the session changes nothing
    EXPECT_EQ(CachedSetup(432), c.state) << int(c.choice) << " " << int(c.secureBoot) << " " << c.forced;
    const bool dropped = fake.Variables().Find(
                             u"DefaultBootOrder",
                             {0x45CF35F6, 0x0D6E, 0x4D04, {0x85, 0x6A, 0x03, 0x70, 0xA5, 0xB1, 0x6F, 0x53}}) == nullptr;
    EXPECT_EQ(dropped, c.ordersDropped);
    ReleaseVariableCache();
    IgnoreStatus(RuntimeServices().SetVariable(u"ForceCsmEnable", &kSetupGuid, 0, 0, nullptr));
  }
}

TEST_F(BoardHooksTest, ProcessorPageIsNotedOnItsPackagesOnly) {
  BindVariableTable(3, [](UINT32 i, VariableRecord& record) {
    if (i == 2) Name(record, u"AmdCpu", kCpuPageGuid, 4);
  });
  const struct {
    UINT32 eax;
    UINT32 ebx;
    bool model00;
    bool model10;
  } cases[] = {
      {0x00800F11, 0x20000000, true, false},
      {0x00810F10, 0x20000000, false, true},
      {0x00800F11, 0x10000000, false, false},  // another package type
      {0x00A00F11, 0x20000000, false, false},
  };
  for (const auto& c : cases) {
    fake.Hardware().SetCpuid(0x80000001, 0, {c.eax, c.ebx, 0, 0});
    CpuPage = {};
    SelectCpuPageFamily17Model00();
    EXPECT_EQ(CpuPage.Found, c.model00) << std::hex << c.eax;
    if (c.model00) EXPECT_EQ(CpuPage.VariableIndex, 2u);
    CpuPage = {};
    SelectCpuPageFamily17Model10();
    EXPECT_EQ(CpuPage.Found, c.model10) << std::hex << c.eax;
    if (c.model10) EXPECT_EQ(CpuPage.VariableIndex, 2u);
  }
}

// A volume that holds one file, the loader the board asks for.
const std::u16string kLoaderPath = u"EFI\\Vendor\\Boot\\bootmgfw.efi";
EFI_FILE_PROTOCOL loaderFile{};
EFI_FILE_PROTOCOL volumeRoot{};
UINTN openFiles = 0;
EFI_STATUS EFIAPI CloseFile(EFI_FILE_PROTOCOL*) {
  --openFiles;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI OpenFile(EFI_FILE_PROTOCOL*, EFI_FILE_PROTOCOL** file, const CHAR16* name, UINT64 mode, UINT64) {
  if (std::u16string_view(name) != kLoaderPath || mode != EFI_FILE_MODE_READ) return EFI_NOT_FOUND;
  ++openFiles;
  *file = &loaderFile;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI OpenVolume(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL*, EFI_FILE_PROTOCOL** root) {
  ++openFiles;
  *root = &volumeRoot;
  return EFI_SUCCESS;
}
BOOLEAN EFIAPI Allow() { return TRUE; }
EFI_STATUS EFIAPI AskForLoader(BoardLoaderRequest* request) {
  request->Requested = 1;
  std::memcpy(request->Directory, u"Vendor", sizeof(u"Vendor"));
  return EFI_SUCCESS;
}

TEST_F(BoardHooksTest, RequestedLoaderStartsFromFixedDisksOnly) {
  volumeRoot.Open = OpenFile;
  volumeRoot.Close = CloseFile;
  loaderFile.Close = CloseFile;
  EFI_SIMPLE_FILE_SYSTEM_PROTOCOL fileSystem{};
  fileSystem.OpenVolume = OpenVolume;
  EFI_BLOCK_IO_MEDIA fixed{1, FALSE, TRUE, FALSE, FALSE, FALSE, 512, 0, 0};
  EFI_BLOCK_IO_MEDIA removable{2, TRUE, TRUE, FALSE, FALSE, FALSE, 512, 0, 0};
  EFI_BLOCK_IO_PROTOCOL fixedDisk{0, &fixed, nullptr, nullptr, nullptr, nullptr};
  EFI_BLOCK_IO_PROTOCOL stick{0, &removable, nullptr, nullptr, nullptr, nullptr};
  const std::vector<UINT8> stickPath = PathOf({Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {0, 1})});
  const std::vector<UINT8> diskPath = PathOf({Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {0, 2})});
  for (auto [blocks, path] : {std::pair{&stick, &stickPath}, {&fixedDisk, &diskPath}}) {
    EFI_HANDLE handle = nullptr;
    const std::pair<const EFI_GUID*, void*> protocols[] = {
        {&EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, &fileSystem},
        {&EFI_BLOCK_IO_PROTOCOL_GUID, blocks},
        {&EFI_DEVICE_PATH_PROTOCOL_GUID, const_cast<UINT8*>(path->data())}};
    ASSERT_FALSE(EFI_ERROR(fake.Protocols().InstallMultiple(&handle, protocols)));
  }
  std::vector<UINT8> loaderPath(diskPath.begin(), diskPath.end() - 4);
  const auto file = FileNode(kLoaderPath);
  loaderPath.insert(loaderPath.end(), file.begin(), file.end());
  loaderPath.insert(loaderPath.end(), {0x7F, 0xFF, 4, 0});
  UINTN started = 0;
  fake.Images().AddImage(loaderPath, [&](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    ++started;
    return EFI_LOAD_ERROR;  // came back: the walk goes on and ends
  });
  loader.LoaderAllowed = Refuse;
  loader.GetLoaderRequest = AskForLoader;
  Install(BOARD_OS_LOADER_PROTOCOL_GUID, &loader);
  BootOsLoaderOnRequest();
  EXPECT_EQ(started, 0u);  // the board did not allow it

  loader.LoaderAllowed = Allow;
  BootOsLoaderOnRequest();
  EXPECT_EQ(started, 1u);
  ASSERT_EQ(fake.Images().Loads().size(), 1u);
  EXPECT_TRUE(fake.Images().Loads()[0].bootPolicy);
  EXPECT_EQ(openFiles, 0u);
}

}  // namespace

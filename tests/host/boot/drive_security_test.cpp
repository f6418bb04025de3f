/*
 * Exercises the drive password code against fake drives: prompting, unlocking, freezing, changing
 * passwords and filling the state record. A test adds drives, queues keystrokes with Type and then
 * triggers the prompt, directly through PromptFirstDrive or by installing the prompt protocol; the
 * drive's callbacks log what reaches them, and the checks compare this log with the records in
 * DriveSecurity. Keys have to be queued before the trigger, because the prompt runs to its end
 * inside that call. The key queue, key protocol and disk info are shared by the whole file, so the
 * fixture resets the queue and key protocol for each test.
 */
#include "boot/drive_security.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "board/forms/ifr_builder.h"
#include "boot/bootoptions.h"
#include "boot/post_state.h"
#include "engine/forms_sources.h"
#include "engine/variables.h"
#include "platform/board/key_code.h"
#include "platform/services.h"
#include "platform/uefi/disk_info.h"
#include "tests/host/boot/boot_fixture.h"
#include "textui/boot_upcalls.h"

namespace {

constexpr UINT32 kLockedErrorCode = 0x03051004;
// Protocols that the code under test installs as marks. After a prompt has been served, the tests
// look for this one on a single handle and for the next on the handle of the served drive.
constexpr EFI_GUID kUnlockDoneGuid = {0x6DE538E4, 0xE391, 0x4881, {0x80, 0x6C, 0xC8, 0xF9, 0x66, 0xFB, 0xEE, 0x35}};
constexpr EFI_GUID kPromptServedGuid = {0x1FD29BE6, 0x70D0, 0x42A4, {0xA6, 0xE7, 0xE5, 0xD1, 0x0E, 0x6A, 0xC3, 0x76}};

// A drive with the security feature set, as the platform's service for it
// answers. Passwords arrive as 33 bytes.
struct FakeDrive {
  // Has to stay the first member: Of casts the protocol pointer that a callback receives back to
  // the drive around it.
  HDD_SECURITY_PROTOCOL protocol{};
  // A drive starts out locked; a correct password given to Unlock clears that bit.
  UINT16 status = kHddSecuritySupported | kHddSecurityEnabled | kHddSecurityLocked;
  UINT32 flags = kHddMasterPasswordUsable;
  std::string user = "USER1";
  std::string master = "MASTER";
  EFI_STATUS answer = EFI_SUCCESS;  // of setting and clearing
  // Filled on each call, refused or not, so the tests can count attempts and see their exact
  // bytes.
  std::vector<std::pair<HddPasswordType, std::vector<UINT8>>> unlocks, sets, clears;
  UINTN freezes = 0;
};
FakeDrive& Of(HDD_SECURITY_PROTOCOL* self) { return *reinterpret_cast<FakeDrive*>(self); }
// Copies the full fixed length, so bytes after the text take part in comparisons too.
std::vector<UINT8> Bytes(const UINT8* password) { return {password, password + kHddPasswordBytes}; }
// The text may be no longer than the 33 bytes of the buffer; the rest stays zero.
std::vector<UINT8> Padded(const std::string& text) {
  std::vector<UINT8> bytes(kHddPasswordBytes, 0);
  std::memcpy(bytes.data(), text.data(), text.size());
  return bytes;
}

EFI_STATUS EFIAPI GetStatus(HDD_SECURITY_PROTOCOL* self, UINT16* status) {
  *status = Of(self).status;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI Unlock(HDD_SECURITY_PROTOCOL* self, HddPasswordType type, const UINT8* password) {
  FakeDrive& drive = Of(self);
  // Logged before the check, so a wrong password counts as an attempt as well.
  drive.unlocks.emplace_back(type, Bytes(password));
  if (Bytes(password) != Padded(type == HddPasswordType::User ? drive.user : drive.master)) return EFI_DEVICE_ERROR;
  drive.status &= ~kHddSecurityLocked;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI SetPassword(HDD_SECURITY_PROTOCOL* self, HddPasswordType type, const UINT8* password, UINTN) {
  // Only logs the call: user and master keep their text, and a later unlock still wants the old
  // password.
  Of(self).sets.emplace_back(type, Bytes(password));
  return Of(self).answer;
}
EFI_STATUS EFIAPI ClearPassword(HDD_SECURITY_PROTOCOL* self, HddPasswordType type, const UINT8* password) {
  Of(self).clears.emplace_back(type, Bytes(password));
  return Of(self).answer;
}
EFI_STATUS EFIAPI Freeze(HDD_SECURITY_PROTOCOL* self) {
  // Leaves the status alone and just counts, which makes a second freeze of the same drive
  // visible.
  ++Of(self).freezes;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI GetFlags(HDD_SECURITY_PROTOCOL* self, UINT32* flags) {
  *flags = Of(self).flags;
  return EFI_SUCCESS;
}

// IDENTIFY data with a model of "ST1000DM010", two characters a word.
EFI_STATUS EFIAPI Identify(EFI_DISK_INFO_PROTOCOL*, void* data, UINT32* size) {
  if (*size < 512) return EFI_BUFFER_TOO_SMALL;
  auto* bytes = static_cast<UINT8*>(data);
  std::memset(bytes, 0, 512);
  const char model[41] = "ST1000DM010                             ";
  // The model starts at word 27, byte 54, and ATA strings hold the first character of each pair in
  // the high byte. So i ^ 1 puts S at byte 55 and T at 54.
  for (UINTN i = 0; i < 40; ++i) bytes[54 + (i ^ 1)] = static_cast<UINT8>(model[i]);
  *size = 512;
  return EFI_SUCCESS;
}
// One instance serves all the drives, since Identify takes no notice of which one it is called
// for.
EFI_DISK_INFO_PROTOCOL diskInfo{};

std::deque<EFI_KEY_DATA> script;
KEY_CODE_PROTOCOL keyCodes{};
EFI_STATUS EFIAPI ReadKeyCode(KEY_CODE_PROTOCOL*, KeyEventRecord* record) {
  *record = {};
  // An empty queue answers as a keyboard with no key waiting.
  if (script.empty()) return EFI_NOT_READY;
  record->KeyData = script.front();
  script.pop_front();
  // Waiting on an event clears its signal, so while keys are left it is raised again; otherwise
  // the next wait would not end.
  if (!script.empty()) IgnoreStatus(BootServices().SignalEvent(keyCodes.WaitForKey));
  return EFI_SUCCESS;
}

class DriveSecurityTest : public BootTest {
 protected:
  DriveSecurityTest() {
    DriveSecurity = {};
    // Set as if the consoles were up, so that a prompt may be shown; the handshake test turns it
    // off again.
    PostFlow.ConsolesConnected = 1;
    script.clear();
    // Has to come before CreateEvent, which stores this test's event in the struct. The assignment
    // drops the event that the previous test closed.
    keyCodes = {nullptr, ReadKeyCode, nullptr};
    IgnoreStatus(BootServices().CreateEvent(0, TPL_CALLBACK, nullptr, nullptr, &keyCodes.WaitForKey));
    EFI_HANDLE input = fake.TextInput().Handle();
    IgnoreStatus(fake.Protocols().InstallProtocolInterface(&input, &KEY_CODE_PROTOCOL_GUID, &keyCodes));
    diskInfo.Identify = Identify;
  }
  void TearDown() override {
    // The device records go while the fake firmware is still there, ahead of the event and the
    // base class.
    ReleaseHddSecurityDevices();
    IgnoreStatus(BootServices().CloseEvent(keyCodes.WaitForKey));
    BootTest::TearDown();
  }

  FakeDrive& AddDrive(UINT32 bus = kHddBusModelOnly) {
    // Held by pointer, so that the returned reference and the installed protocol address survive
    // when another drive is added.
    drives_.push_back(std::make_unique<FakeDrive>());
    FakeDrive& drive = *drives_.back();
    drive.protocol = {GetStatus, SetPassword, Unlock, ClearPassword, Freeze, nullptr,
                      GetFlags,  nullptr,     bus,    nullptr,       nullptr};
    // The drive count goes into the PCI node, giving the first drive {0, 1} and the second {0, 2},
    // so no two paths in a test are equal. When paths_ grows, the inner vectors move but their
    // bytes stay where the installed pointers expect them.
    paths_.push_back(PathOf({Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {0, static_cast<UINT8>(drives_.size())})}));
    EFI_HANDLE handle = nullptr;
    const std::pair<const EFI_GUID*, void*> protocols[] = {{&HDD_SECURITY_PROTOCOL_GUID, &drive.protocol},
                                                           {&EFI_DEVICE_PATH_PROTOCOL_GUID, paths_.back().data()},
                                                           {&EFI_DISK_INFO_PROTOCOL_GUID, &diskInfo}};
    IgnoreStatus(fake.Protocols().InstallMultiple(&handle, protocols));
    handles_.push_back(handle);
    return drive;
  }
  // Each text is typed and ended with Enter, unless it ends with Escape.
  void Type(std::initializer_list<std::u16string> texts) {
    // Starts with an event that has neither a character nor a scan code, just shift and toggle
    // state, as a keyboard reports when partial keystrokes are exposed. The prompt has to pass
    // over it without taking it for input.
    script.push_back({{SCAN_NULL, CHAR_NULL}, {EFI_SHIFT_STATE_VALID, EFI_TOGGLE_STATE_VALID | EFI_KEY_STATE_EXPOSED}});
    for (const auto& text : texts) {
      for (char16_t c : text) script.push_back({c == u'\x1b' ? EFI_INPUT_KEY{SCAN_ESC, 0} : EFI_INPUT_KEY{0, c}, {}});
      // An empty text is therefore a lone Enter, which is how the tests dismiss a message.
      if (!text.ends_with(u'\x1b')) script.push_back({{0, CHAR_CARRIAGE_RETURN}, {}});
    }
    IgnoreStatus(BootServices().SignalEvent(keyCodes.WaitForKey));
  }
  UINTN LockedReports() {
    // Counts since the start of the test, so a test with several rounds has to take the
    // difference.
    return std::ranges::count(fake.StatusCode().Reports(), FakeStatusCode::Report{0x80000002, kLockedErrorCode});
  }
  void PromptFirstDrive() {
    // Expects exactly one drive. A failed ASSERT leaves only this helper, and the calling test
    // goes on.
    ASSERT_EQ(EnumerateHddSecurityDevices(), 1);
    UnlockDriveAtPost(0, DriveSecurity.Devices[0]);
  }

  std::vector<std::unique_ptr<FakeDrive>> drives_;
  std::vector<std::vector<UINT8>> paths_;
  std::vector<EFI_HANDLE> handles_;
};

TEST_F(DriveSecurityTest, TypedPasswordReachesTheDriveUpperCasedAndZeroFilled) {
  UINT8 bytes[kHddPasswordBytes];
  HddPasswordBytes(u"user1", bytes);
  EXPECT_EQ(Bytes(bytes), Padded("USER1"));
  HddPasswordBytes(u"abcdefghijklmnopqrstuvwxyz0123456789", bytes);  // 36 typed, 32 kept
  // The 26 letters and 012345 make 32 characters; the 33rd byte stays zero.
  EXPECT_EQ(Bytes(bytes), Padded("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));

  FakeDrive& drive = AddDrive();
  Type({u"user1"});
  PromptFirstDrive();
  ASSERT_EQ(drive.unlocks.size(), 1u);
  EXPECT_EQ(drive.unlocks[0].second, Padded("USER1"));
  EXPECT_EQ(DriveSecurity.Devices[0].Locked, 0);
  // The record keeps the password that unlocked the drive; clearing a password later makes use of
  // it.
  EXPECT_EQ(std::vector<UINT8>(DriveSecurity.Devices[0].Password, DriveSecurity.Devices[0].Password + 33),
            Padded("USER1"));
  // An empty queue shows that the prompt read just the keys it was meant to.
  EXPECT_TRUE(script.empty());
}

// How the prompt ends, by what is typed and what the drive allows.
TEST_F(DriveSecurityTest, PromptGoesOnToTheMasterPasswordAndEndsLockedAfterFiveFailures) {
  // In typed, each wrong password is followed by an empty text, the Enter that closes the failure
  // message. The user password gets three tries and the master password two, five in all; Escape
  // skips the rest of a stage without counting as an attempt. The locked report is expected where
  // the master stage was reached and failed, and not where the drive offers no master password.
  struct Case {
    const char* what;
    UINT32 flags;
    std::initializer_list<std::u16string> typed;
    std::vector<HddPasswordType> tried;
    bool unlocked;
    UINTN lockedReports;
  } cases[] = {
      {"Escape at the user prompt", kHddMasterPasswordUsable, {u"\x1b", u"master"}, {HddPasswordType::Master}, true, 0},
      {"five failures",
       kHddMasterPasswordUsable,
       {u"a", u"", u"b", u"", u"c", u"", u"m1", u"", u"m2", u""},
       {HddPasswordType::User, HddPasswordType::User, HddPasswordType::User, HddPasswordType::Master,
        HddPasswordType::Master},
       false,
       1},
      {"user password only",
       0,
       {u"a", u"", u"b", u"", u"c", u""},
       {HddPasswordType::User, HddPasswordType::User, HddPasswordType::User},
       false,
       0},
      {"Escape at the master prompt", kHddMasterPasswordUsable, {u"\x1b", u"\x1b", u""}, {}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgets the records of the previous case before a new drive is added.
    ReleaseHddSecurityDevices();
    FakeDrive& drive = AddDrive();
    drive.flags = c.flags;
    // Earlier cases may already have reported, so only the increase is compared.
    const UINTN before = LockedReports();
    Type(c.typed);
    PromptFirstDrive();
    std::vector<HddPasswordType> tried;
    for (const auto& unlock : drive.unlocks) tried.push_back(unlock.first);
    EXPECT_EQ(tried, c.tried);
    EXPECT_EQ((drive.status & kHddSecurityLocked) == 0, c.unlocked);
    // The one case that unlocks does so with the master password, so the flag follows the outcome
    // here.
    EXPECT_EQ(DriveSecurity.Devices[0].UnlockedWithMaster, c.unlocked ? 1 : 0);
    EXPECT_EQ(LockedReports() - before, c.lockedReports);
    EXPECT_TRUE(script.empty());
    // Takes this case's drive off the firmware, or the next PromptFirstDrive would find two.
    IgnoreStatus(fake.Protocols().UninstallMultiple(
        handles_.back(),
        std::vector<std::pair<const EFI_GUID*, void*>>{{&HDD_SECURITY_PROTOCOL_GUID, &drive.protocol},
                                                       {&EFI_DEVICE_PATH_PROTOCOL_GUID, paths_.back().data()},
                                                       {&EFI_DISK_INFO_PROTOCOL_GUID, &diskInfo}}));
  }
}

// With the attempt counter expired, no password is tried and no locked report is sent; the single
// Enter is all that is read.
TEST_F(DriveSecurityTest, ExpiredAttemptsAskForAPowerCycleOnly) {
  FakeDrive& drive = AddDrive();
  drive.status |= kHddSecurityCountExpired;
  Type({u""});  // the message's Enter
  PromptFirstDrive();
  EXPECT_TRUE(drive.unlocks.empty());
  EXPECT_EQ(LockedReports(), 0u);
  EXPECT_TRUE(script.empty());
}

TEST_F(DriveSecurityTest, ArmedPromptServesEachDriveOnceAndTheDrivesFreezeBeforeBoot) {
  FakeDrive& locked = AddDrive(kHddBusIde);
  FakeDrive& open = AddDrive();
  // Supported but not locked, so this drive is never asked for a password, though it is frozen
  // with the other.
  open.status = kHddSecuritySupported;
  EXPECT_EQ(RegisterHddSecurityNotify(), 0);  // no prompt service yet: nothing asked
  EXPECT_TRUE(locked.unlocks.empty());
  // Queued now, since installing the prompt protocol below runs the armed notification, and with
  // it the prompt, before it returns.
  Type({u"user1"});
  EFI_HANDLE drive = handles_[0];
  ASSERT_FALSE(
      EFI_ERROR(fake.Protocols().InstallProtocolInterface(&drive, &HDD_PASSWORD_PROMPT_PROTOCOL_GUID, nullptr)));
  EXPECT_EQ(locked.unlocks.size(), 1u);
  EXPECT_TRUE(open.unlocks.empty());
  const auto record = fake.Variables().Data(u"IDESecDev", kIdeSecDevGuid);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->size(), kIdeSecDevSize);
  EXPECT_EQ((*record)[0], 2);
  // Only the drive that carries the prompt protocol is marked as served.
  EXPECT_EQ(fake.Protocols().HandlesWith(kPromptServedGuid), std::vector<EFI_HANDLE>{drive});
  EXPECT_EQ(fake.Protocols().HandlesWith(kUnlockDoneGuid).size(), 1u);
  EXPECT_EQ(fake.Protocols().ConnectCalls().size(), 2u);

  PollHddSecurityProtocols();
  PollHddSecurityProtocols();  // frozen once is enough
  // One freeze for each of the two drives, in spite of two polls.
  EXPECT_EQ(locked.freezes + open.freezes, 2u);
  EXPECT_EQ(DriveSecurity.Frozen, 1);
  EXPECT_EQ(DriveSecurity.Notify, nullptr);  // a frozen drive takes no password
}

// A prompt service that is there before the consoles are connected is served
// once the handshake starts, when keys can answer.
TEST_F(DriveSecurityTest, PromptServiceFromBeforeTheConsolesIsServedAtTheHandshake) {
  FakeDrive& locked = AddDrive(kHddBusIde);
  EFI_HANDLE drive = handles_[0];
  ASSERT_FALSE(
      EFI_ERROR(fake.Protocols().InstallProtocolInterface(&drive, &HDD_PASSWORD_PROMPT_PROTOCOL_GUID, nullptr)));
  // Overrides the fixture's setting before registration, which therefore finds the prompt protocol
  // but leaves it alone.
  PostFlow.ConsolesConnected = 0;
  Type({u"user1"});
  EXPECT_EQ(RegisterHddSecurityNotify(), 0);
  EXPECT_TRUE(locked.unlocks.empty());
  EXPECT_EQ(DriveSecurity.Notify, nullptr);
  // Serves the waiting drive without any new protocol being installed.
  RunDeferredPostChecks();
  EXPECT_EQ(locked.unlocks.size(), 1u);
  EXPECT_EQ(fake.Protocols().HandlesWith(kPromptServedGuid), std::vector<EFI_HANDLE>{drive});
  CloseHddSecurityNotify();
}

TEST_F(DriveSecurityTest, DrivesKeepTheirRecordsAcrossEnumerations) {
  AddDrive(kHddBusIde);
  AddDrive();
  ASSERT_EQ(EnumerateHddSecurityDevices(), 2);
  // An arbitrary mark that enumeration itself would not write, used to recognise the record
  // afterwards.
  DriveSecurity.Devices[1].Prompted = 7;
  HddSecurityDeviceRecord* devices = DriveSecurity.Devices;
  EXPECT_EQ(EnumerateHddSecurityDevices(), 2);
  EXPECT_EQ(DriveSecurity.Devices, devices);  // the same drives: nothing rebuilt

  // Removing the first drive moves the second from index 1 to index 0. Its handle and the 7 must
  // arrive there together, which shows that records are matched by drive and not by position.
  const EFI_HANDLE second = handles_[1];
  IgnoreStatus(fake.Protocols().UninstallMultiple(
      handles_[0], std::vector<std::pair<const EFI_GUID*, void*>>{{&HDD_SECURITY_PROTOCOL_GUID, &drives_[0]->protocol},
                                                                  {&EFI_DEVICE_PATH_PROTOCOL_GUID, paths_[0].data()},
                                                                  {&EFI_DISK_INFO_PROTOCOL_GUID, &diskInfo}}));
  ASSERT_EQ(EnumerateHddSecurityDevices(), 1);
  EXPECT_EQ(DriveSecurity.Devices[0].Handle, reinterpret_cast<UINT64>(second));
  EXPECT_EQ(DriveSecurity.Devices[0].Prompted, 7);  // the record went with its drive
}

// The last argument picks the user password when true and the master password when false. An empty
// text clears instead of setting.
TEST_F(DriveSecurityTest, SetupSetsAndClearsPasswordsAndTellsARefusal) {
  FakeDrive& drive = AddDrive();
  Type({u"user1"});
  // Needed first: it creates the record at index 0 and stores the password that the clear below
  // sends.
  PromptFirstDrive();
  EXPECT_EQ(SetHddPassword(0, u"new", true), EFI_SUCCESS);
  ASSERT_EQ(drive.sets.size(), 1u);
  EXPECT_EQ(drive.sets[0], std::make_pair(HddPasswordType::User, Padded("NEW")));
  EXPECT_EQ(SetHddPassword(0, u"", false), EFI_SUCCESS);
  ASSERT_EQ(drive.clears.size(), 1u);
  EXPECT_EQ(drive.clears[0], std::make_pair(HddPasswordType::Master, Padded("USER1")));  // the unlock's password

  // The drive logs this call but refuses it, and whatever its reason the caller gets a device
  // error.
  drive.answer = EFI_ACCESS_DENIED;  // frozen
  EXPECT_EQ(SetHddPassword(0, u"other", true), EFI_DEVICE_ERROR);
  drive.answer = EFI_SUCCESS;
  drive.status |= kHddSecurityLocked;
  EXPECT_EQ(SetHddPassword(0, u"other", true), EFI_DEVICE_ERROR);
  // NEW and the refused attempt make two; the call on the locked drive was turned down before
  // reaching it. Index 3 has no drive and fails on its own.
  EXPECT_EQ(drive.sets.size(), 2u);
  EXPECT_EQ(SetHddPassword(3, u"other", true), EFI_NOT_FOUND);
}

// The drive's page as the setup cache holds it, and a question on it.
std::vector<UINT8> pageQuestion;
// Stands in for the forms lookup: returns the bytes from the opcode to the end of the question, or
// an empty span for a pointer outside it.
ByteSpan PageQuestionPackage(const UINT8* opcode) {
  const UINT8* start = pageQuestion.data();
  if (opcode < start || opcode >= start + pageQuestion.size()) return {};
  return ByteSpan(opcode, static_cast<UINTN>(start + pageQuestion.size() - opcode));
}

TEST_F(DriveSecurityTest, PasswordChangeWithoutTheCurrentOneOnlyWhereThePageAllowsIt) {
  constexpr UINT32 kEntries = 7;
  constexpr UINT32 kDrivePage = 6;
  // Forms is global, so the test copies it here and puts it back at its end.
  const FormsSources savedForms = Forms;
  Forms.packageBytesFrom = PageQuestionPackage;
  // The control points into pageQuestion, which each call refills, so a control is good only until
  // the next question is made.
  const auto question = [](UINT32 variable, UINT16 offset) {
    IfrBuilder ifr;
    ifr.OneOf({.prompt = 10, .questionId = 1, .varStoreId = 1, .varOffset = offset}).Option(20, 0).End();
    pageQuestion.assign(ifr.Bytes().begin(), ifr.Bytes().end());
    ControlRecord control{};
    control.VariableIndex = variable;
    control.Opcode = reinterpret_cast<UINT64>(pageQuestion.data());
    return control;
  };
  // The master password's field follows directly on the user password's characters, so the offset
  // alone tells which of the two a question is for.
  constexpr UINT16 kMasterOffset = kUserPasswordOffset + kHddPasswordChars * sizeof(CHAR16);
  // Has to come before the table and cache are set up, as it checks the answer when there is no
  // page to read.
  EXPECT_EQ(CheckHddPasswordWithoutText(question(kDrivePage, kUserPasswordOffset)), EFI_NOT_FOUND);  // no page
  BindVariableTable(kEntries, [](UINT32, VariableRecord&) {});
  PoolPtr<VariableCacheEntry> cache = AllocateZeroed<VariableCacheEntry>(kEntries);
  // Each entry gets a zeroed pool buffer of its own. Ownership passes to VariableCache, which the
  // base fixture's TearDown releases.
  for (UINT32 i = 0; i < kEntries; ++i)
    cache.Get()[i] = {AllocateZeroed<UINT8>(kIdeSecDevSize).Release(), kIdeSecDevSize};
  VariableCache = cache.Release();
  // Points into the cached buffer itself, so a case changes the page just by writing to it.
  auto* page = reinterpret_cast<IdeSecDevRecord*>(VariableCache[kDrivePage].Buffer);
  struct Case {
    UINT16 enabled, masterUsable, offset;
    UINT32 variable;
    EFI_STATUS status;
  };
  const Case cases[] = {
      {0, 1, kUserPasswordOffset, kDrivePage, EFI_UNSUPPORTED},  // no password in force
      {1, 0, kUserPasswordOffset, kDrivePage, EFI_SUCCESS},
      {1, 0, kMasterOffset, kDrivePage, EFI_UNSUPPORTED},  // the master password is not usable
      {1, 1, kMasterOffset, kDrivePage, EFI_SUCCESS},
      {1, 1, kUserPasswordOffset, 5, EFI_UNSUPPORTED},  // not a drive's question
  };
  // Variable 5 lies in the table as well, so the last case is refused for being the wrong page and
  // not for a bad index.
  for (const Case& c : cases) {
    page->Enabled = c.enabled;
    page->MasterUsable = c.masterUsable;
    EXPECT_EQ(CheckHddPasswordWithoutText(question(c.variable, c.offset)), c.status) << c.offset;
  }
  Forms = savedForms;
}

TEST_F(DriveSecurityTest, StateRecordIsFilledOnlyInARecordOfItsSize) {
  FakeDrive& drive = AddDrive();
  drive.status = kHddSecuritySupported | kHddSecurityEnabled | kHddSecurityFrozen;
  drive.flags = kHddMasterPasswordUsable | kHddPasswordFlag17;
  ASSERT_EQ(EnumerateHddSecurityDevices(), 1);
  // At 18 bytes the variable has the wrong size; it must keep its 0xEE filling, and the update
  // returns 0.
  fake.Variables().Put(u"IDESecDev", kIdeSecDevGuid, std::vector<UINT8>(18, 0xEE), EFI_VARIABLE_BOOTSERVICE_ACCESS);
  EXPECT_EQ(UpdateIdeSecDevVariable(0), 0);
  EXPECT_EQ(fake.Variables().Data(u"IDESecDev", kIdeSecDevGuid), std::vector<UINT8>(18, 0xEE));

  fake.Variables().Put(u"IDESecDev", kIdeSecDevGuid, std::vector<UINT8>(kIdeSecDevSize, 0),
                       EFI_VARIABLE_BOOTSERVICE_ACCESS);
  // With the right size the record is written, and the drive's display name id comes back in place
  // of 0.
  EXPECT_EQ(UpdateIdeSecDevVariable(0), DriveSecurity.Devices[0].DisplayNameId);
  const auto stored = *fake.Variables().Data(u"IDESecDev", kIdeSecDevGuid);
  IdeSecDevRecord record;
  std::memcpy(&record, stored.data(), sizeof(record));
  // Supported, enabled and frozen come from the status word, the next two ones from the flags. The
  // locked bit was not set, and no password is asked for.
  EXPECT_EQ((std::vector<UINT16>{record.Supported, record.Enabled, record.Locked, record.Frozen, record.Flag17,
                                 record.MasterUsable, record.NeedsPassword}),
            (std::vector<UINT16>{1, 1, 0, 1, 1, 1, 0}));
}

}  // namespace

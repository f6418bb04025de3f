// The update tool's folder, its file choice over a volume held in memory,
// and the flash through a driver that the test plays, with the questions
// answered in place of the message boxes.
#include "update/flash_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "engine/engine.h"
#include "frontend/page_display.h"
#include "frontend/update_upcalls.h"
#include "gui/application.h"
#include "platform/board/console_control.h"
#include "platform/uefi/device_path.h"
#include "tests/firmware/firmware_test.h"
#include "tests/host/frontend/memory_volume.h"
#include "tests/host/gui/runtime_fixture.h"
#include "update/flash_strings.h"
#include "update/flashupdate.h"

namespace {

struct PathCase {
  const char* what;
  std::u16string start;
  std::u16string name;  // empty: up a level
  std::u16string after;
};

TEST(FlashToolPath, EntersAndLeavesFoldersAndKeepsAPathThatWouldNotFit) {
  const std::u16string longName(200, u'n');
  const PathCase cases[] = {
      {"into a folder", u"fs0:\\a\\b\\", u"c", u"fs0:\\a\\b\\c\\"},
      {"up a level", u"fs0:\\a\\b\\", u"", u"fs0:\\a\\"},
      {"up from the root", u"fs3:\\", u"", u"fs3:\\"},
      {"a name that just fits", u"fs0:\\", std::u16string(kFlashPathChars - 7, u'x'),
       u"fs0:\\" + std::u16string(kFlashPathChars - 7, u'x') + u"\\"},
      {"a name one too long", u"fs0:\\", std::u16string(kFlashPathChars - 6, u'x'), u"fs0:\\"},
      {"a deep path", u"fs0:\\" + longName + u"\\", longName, u"fs0:\\" + longName + u"\\"},
      {"a name with a separator", u"fs0:\\", u"a\\b", u"fs0:\\"},
  };
  for (const PathCase& c : cases) {
    FlashToolPath path;
    std::ranges::copy(c.start, path.text);
    if (c.name.empty()) {
      LeaveFolder(path);
    } else {
      EXPECT_EQ(EnterFolder(path, c.name), c.after != c.start) << c.what;
    }
    EXPECT_EQ(std::u16string(path.View()), c.after) << c.what;
  }
  FlashToolPath path;
  SetDrivePath(path, 12);
  EXPECT_EQ(std::u16string(path.View()), u"fs12:\\");
  CHAR16 full[16];
  EXPECT_TRUE(FilePathIn(path, u"A.CAP", full, std::size(full)));
  EXPECT_EQ(std::u16string(full), u"fs12:\\A.CAP");
  EXPECT_FALSE(FilePathIn(path, u"LONGER_NAME.CAP", full, std::size(full)));
}

TEST(FlashToolPath, ALongTextIsShortenedToItsStartAndItsEnd) {
  struct Case {
    std::u16string text;
    UINTN head;
    UINTN keep;
    std::u16string shown;
  };
  const Case cases[] = {
      {u"fs0:\\a\\", 5, 12, u"fs0:\\a\\"},                 // fits
      {u"fs0:\\abcdefgh\\", 5, 12, u"fs0:\\...fgh\\"},     // the drive, then the end
      {u"NAME_THAT_IS_LONG.CAP", 4, 12, u"NAME...G.CAP"},  // the extension stays
      {u"abcdef", 5, 4, u"abcd"},                          // no room for the cut: the start
  };
  for (const Case& c : cases) {
    std::vector<CHAR16> out(c.keep + 1, u'#');
    ShortenForLine(c.text, c.head, c.keep, out.data());
    EXPECT_EQ(std::u16string(out.data()), c.shown) << std::string(c.text.begin(), c.text.end());
    EXPECT_LE(std::u16string(out.data()).size(), c.keep);
  }
}

struct Question {
  EFI_STRING_ID title;
  EFI_STRING_ID text;  // 0 for a question given as text
  std::u16string words;
};

class FlashToolTest : public FirmwareTest {
 protected:
  void SetUp() override {
    current = this;
    EngineServices = LibraryServices;
    FlashToolAsk = {AskIds, AskTitleId, AskTexts};
  }
  void TearDown() override {
    ReleaseFlashTool();
    ReleaseApplication();
    EXPECT_EQ(volume.OpenCount(), 0u) << "a file was left open";
    FlashToolAsk = {ShowMessageBoxIds, ShowMessageBoxTitleId, ShowMessageBoxTexts};
    EngineServices = {};
    current = nullptr;
    FirmwareTest::TearDown();
  }

  void MountVolume() {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(
        fake.Protocols().InstallProtocolInterface(&handle, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, volume.Protocol()),
        EFI_SUCCESS);
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &EFI_DEVICE_PATH_PROTOCOL_GUID, path.data()),
              EFI_SUCCESS);
    ASSERT_EQ(BuildVolumeList(), EFI_SUCCESS);
    FlashTool.volumes = true;
    SetDrivePath(FlashTool.path, 0);
  }

  // The index of `name` in the folder as the tool lists it now.
  INT64 IndexOf(const std::u16string& name) {
    DirectoryListing* listing = ListDirectory(Volumes, FlashTool.path.text, u".cap", u".CAP", 2);
    INT64 found = -1;
    for (UINTN i = 0; listing != nullptr && i < listing->EntryCount; ++i) {
      if (name == listing->Names[i]) found = static_cast<INT64>(i);
    }
    FreeDirectoryListing(listing);
    return found;
  }

  static EFI_STATUS AskIds(EFI_STRING_ID title, EFI_STRING_ID text, UINT8, UINT8* result) {
    return current->Answer({title, text, u""}, result);
  }
  static EFI_STATUS AskTitleId(EFI_STRING_ID title, const CHAR16* text, UINT8, UINT8* result) {
    return current->Answer({title, 0, text}, result);
  }
  static EFI_STATUS AskTexts(const CHAR16*, const CHAR16* text, UINT8, UINT8* result) {
    return current->Answer({0, 0, text}, result);
  }
  EFI_STATUS Answer(Question question, UINT8* result) {
    asked.push_back(question);
    if (result != nullptr) *result = confirm ? kMessageBoxConfirmed : kMessageBoxRefused;
    return EFI_SUCCESS;
  }

  static inline FlashToolTest* current = nullptr;
  MemoryVolume volume;
  std::vector<UINT8> path = {3, 5, 6, 0, 0, 0, 0x7F, 0xFF, 4, 0};
  std::vector<Question> asked;
  bool confirm = true;
};

TEST_F(FlashToolTest, AListLineShowsDateSizeAndName) {
  CHAR16 folder[] = u"..";
  CHAR16 file[] = u"NORV.CAP";
  CHAR16* names[] = {folder, file};
  UINT8 directories[] = {1, 0};
  UINT64 sizes[] = {0, 3654912};
  EFI_TIME times[2] = {};
  times[0] = {.Year = 2026, .Month = 12, .Day = 9, .Hour = 7, .Minute = 5};
  times[1] = {.Year = 2027, .Month = 1, .Day = 31, .Hour = 23, .Minute = 59};
  const DirectoryListing listing = {2, names, directories, sizes, times};
  PoolPtr<CHAR16> line(FlashListingLine(listing, 0));
  EXPECT_EQ(std::u16string(line.Get()), u"12/09/2026 07:05          <DIR>        ..");
  line = PoolPtr<CHAR16>(FlashListingLine(listing, 1));
  EXPECT_EQ(std::u16string(line.Get()), u"01/31/2027 23:59        3654912        NORV.CAP");
  EXPECT_EQ(FlashListingLine(listing, 2), nullptr);
  // A name too long for its row keeps its start and its extension.
  std::u16string longName(200, u'B');
  longName += u".CAP";
  names[1] = longName.data();
  line = PoolPtr<CHAR16>(FlashListingLine(listing, 1));
  EXPECT_EQ(std::u16string(line.Get()),
            u"01/31/2027 23:59        3654912        " + std::u16string(29, u'B') + u"...BBBB.CAP");
}

TEST_F(FlashToolTest, AFileIsPickedByItsWholeIndexInTheListingAsItIsNow) {
  // 300 files: an index taken modulo 256 would pick another one. Only the
  // last is empty, so that reading it is what fails.
  for (int i = 0; i < 300; ++i) {
    std::u16string name = u"F000.CAP";
    name[1] = static_cast<char16_t>(u'0' + i / 100);
    name[2] = static_cast<char16_t>(u'0' + i / 10 % 10);
    name[3] = static_cast<char16_t>(u'0' + i % 10);
    volume.AddFile(u"\\" + name, i == 299 ? std::vector<UINT8>{} : std::vector<UINT8>{1, 2, 3});
  }
  MountVolume();
  const INT64 last = IndexOf(u"F299.CAP");
  ASSERT_GE(last, 256);
  EXPECT_EQ(ChooseFlashFile(last), EFI_LOAD_ERROR);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, FlashString::kReadThisFile);
  EXPECT_EQ(asked[1].text, FlashString::kReadingFailed);
  // An index that the folder no longer holds picks nothing.
  asked.clear();
  EXPECT_EQ(ChooseFlashFile(300), EFI_NOT_FOUND);
  EXPECT_TRUE(asked.empty());
}

TEST_F(FlashToolTest, ARefusedQuestionReadsNothingAndAFileThatIsNoImageIsTold) {
  volume.AddFile(u"\\X.CAP", {1, 2, 3, 4});
  MountVolume();
  confirm = false;
  EXPECT_EQ(ChooseFlashFile(IndexOf(u"X.CAP")), EFI_SUCCESS);
  ASSERT_EQ(asked.size(), 1u);
  confirm = true;
  asked.clear();
  EXPECT_EQ(ChooseFlashFile(IndexOf(u"X.CAP")), EFI_SUCCESS);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].text, FlashString::kNotUefiBios);
}

TEST_F(FlashToolTest, FoldersAreEnteredAndLeftAndAPathThatWouldNotFitStays) {
  const std::u16string longName(200, u'd');
  volume.AddDirectory(u"\\a\\b");
  volume.AddFile(u"\\" + longName + u"\\" + longName + u"\\N.CAP", {1});
  MountVolume();
  EXPECT_EQ(ChooseFlashFile(IndexOf(u"a")), EFI_SUCCESS);
  EXPECT_EQ(ChooseFlashFile(IndexOf(u"b")), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(FlashTool.path.View()), u"fs0:\\a\\b\\");
  EXPECT_EQ(ChooseFlashFile(IndexOf(u"..")), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(FlashTool.path.View()), u"fs0:\\a\\");
  SetDrivePath(FlashTool.path, 0);
  EXPECT_EQ(ChooseFlashFile(IndexOf(longName)), EFI_SUCCESS);
  const std::u16string deep = u"fs0:\\" + longName + u"\\";
  EXPECT_EQ(std::u16string(FlashTool.path.View()), deep);
  EXPECT_EQ(ChooseFlashFile(IndexOf(longName)), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(std::u16string(FlashTool.path.View()), deep);
  EXPECT_TRUE(asked.empty());
}

// A flash driver that counts its blocks down, and a key pressed while it
// works, which nothing may read.
struct PlayedDriver {
  static inline PlayedDriver* current = nullptr;
  static constexpr UINT32 kBlocks = 40;

  UINT32 flags = 0;
  volatile UINT32 left = kBlocks;
  std::string error;
  UINT32 result = 0;
  UINTN progress_calls = 0;
  FakeTextInput* keys = nullptr;
  FLASH_DRIVER_INFO info{.VersionMajor = "1.02",
                         .VersionMinor = ".0004.2026",
                         .ReleaseDate = "12/29/2026",
                         .Flags = &flags,
                         .ProgressCounter = &left,
                         .Model = "NORV-X670 Reference",
                         .ErrorText = ""};
  FLASH_DRIVER_PROTOCOL protocol{0, &info, Flash, Check};

  static UINT32 EFIAPI Flash(const void*, FLASH_PROGRESS_NOTIFY progress, UINT32 interval) {
    PlayedDriver& self = *current;
    self.keys->PushKey(0, u'\r');
    for (UINT32 block = 0; block < kBlocks; ++block) {
      self.left = kBlocks - block - 1;
      if ((block + 1) % interval == 0 || self.left == 0) {
        ++self.progress_calls;
        progress();
      }
    }
    self.info.ErrorText = self.error.c_str();
    return self.result;
  }
  static UINT32 EFIAPI Check(const void*, FLASH_PROGRESS_NOTIFY, UINT32) { return current->result; }
};

std::u16string lockPassword;
EFI_STATUS EFIAPI LockStdIn(EFI_CONSOLE_CONTROL_PROTOCOL*, CHAR16* password) {
  lockPassword = password;
  return EFI_SUCCESS;
}

class FlashFirmwareTest : public FlashToolTest {
 protected:
  void SetUp() override {
    FlashToolTest::SetUp();
    PlayedDriver::current = &driver;
    driver.keys = &fake.TextInput();
    lockPassword.clear();
  }
  void Install() {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &FLASH_DRIVER_PROTOCOL_GUID, &driver.protocol),
              EFI_SUCCESS);
  }
  void InstallConsoleControl() {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &EFI_CONSOLE_CONTROL_PROTOCOL_GUID, &control),
              EFI_SUCCESS);
  }

  PlayedDriver driver;
  EFI_CONSOLE_CONTROL_PROTOCOL control{nullptr, nullptr, LockStdIn};
  CHAR16 message[kFlashMessageChars] = {};
};

TEST_F(FlashFirmwareTest, FlashesWithTheInputLockedAndKeysLeftUnread) {
  Install();
  InstallConsoleControl();
  ASSERT_EQ(FlashFirmwareImage("image", message), EFI_SUCCESS);
  EXPECT_EQ(driver.flags, 0x40101u);
  EXPECT_EQ(driver.progress_calls, 3u);
  EXPECT_EQ(lockPassword, std::u16string(kConsoleLockPassword));
  // The bar's passes read no input: the key pressed meanwhile is still
  // queued, and nothing was asked.
  EXPECT_EQ(fake.TextInput().Pending(), 1u);
  EXPECT_TRUE(asked.empty());
}

TEST_F(FlashFirmwareTest, AFailureGivesTheDriversTextCutToTheBuffer) {
  Install();
  driver.result = 4;
  driver.error = std::string(600, 'e');
  EXPECT_EQ(FlashFirmwareImage("image", message), EFI_UNSUPPORTED);
  EXPECT_EQ(std::u16string(message), std::u16string(kFlashMessageChars - 1, u'e'));
  EXPECT_EQ(CheckFirmwareImage("image", EFI_SUCCESS, driver.protocol), EFI_UNSUPPORTED);
  driver.result = 0;
  EXPECT_EQ(CheckFirmwareImage("image", EFI_WARN_UNKNOWN_GLYPH, driver.protocol), EFI_WARN_UNKNOWN_GLYPH);
}

TEST_F(FlashFirmwareTest, WithoutADriverNothingIsFlashed) {
  EXPECT_EQ(FlashFirmwareImage("image", message), EFI_NOT_FOUND);
  EXPECT_EQ(std::u16string(message), u"Updating failed!");
  EXPECT_EQ(driver.progress_calls, 0u);
}

}  // namespace

namespace {

// The page itself over the runtime: built with its lists, relisted, and
// freed without a block left behind.
class FlashToolPageTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    EngineServices = LibraryServices;
    DesktopLayer = root;
  }
  void TearDown() override {
    ReleaseFlashTool();
    FlashToolNetwork = {CheckNetworkUpdateEnabled, StartNetworkUpdate};
    IgnoreStatus(FreeVolumeList());
    DesktopLayer = nullptr;
    Pages = {};
    EngineServices = {};
    RuntimeTest::TearDown();
  }

  MemoryVolume volume;
  std::vector<UINT8> path = {3, 5, 6, 0, 0, 0, 0x7F, 0xFF, 4, 0};
};

TEST_F(FlashToolPageTest, OpensWithItsListsAndFreesThemAgain) {
  volume.AddFile(u"\\A.CAP", {1});
  volume.AddFile(u"\\B.cap", {2});
  volume.AddFile(u"\\sub\\C.CAP", {3});
  volume.AddFile(u"\\notes.txt", {4});
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(
      fake.Protocols().InstallProtocolInterface(&handle, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, volume.Protocol()),
      EFI_SUCCESS);
  ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &EFI_DEVICE_PATH_PROTOCOL_GUID, path.data()),
            EFI_SUCCESS);
  EXPECT_EQ(RunFlashTool(), EFI_SUCCESS);
  ASSERT_NE(FlashTool.root, nullptr);
  EXPECT_EQ(Pages.current, FlashTool.root);
  EXPECT_EQ(FlashTool.drives.count, 1u);
  EXPECT_EQ(FlashTool.files.count, 3u);  // two update files and the folder
  for (UINTN i = 0; i < FlashTool.files.count; ++i) EXPECT_NE(FlashTool.files.entries[i].node->widget, nullptr);
  Pass();
  // Into the folder: its listing replaces the old one, ".." included.
  DirectoryListing* listing = ListDirectory(Volumes, FlashTool.path.text, u".cap", u".CAP", 2);
  ASSERT_NE(listing, nullptr);
  INT64 folder = -1;
  for (UINTN i = 0; i < listing->EntryCount; ++i) {
    if (std::u16string(listing->Names[i]) == u"sub") folder = static_cast<INT64>(i);
  }
  FreeDirectoryListing(listing);
  EXPECT_EQ(ChooseFlashFile(folder), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(FlashTool.path.View()), u"fs0:\\sub\\");
  EXPECT_EQ(FlashTool.files.count, 2u);
  Pass();
  // The update request is consumed.
  UINT8 request = 1;
  UINTN size = sizeof request;
  EFI_GUID vendor = {0x96569704, 0xFCF8, 0x4D11, {0x99, 0x72, 0x95, 0xC0, 0xE1, 0xFF, 0x65, 0xB7}};
  ASSERT_EQ(
      fake.RuntimeServices()->GetVariable(const_cast<CHAR16*>(u"EnterVimoUpdate"), &vendor, nullptr, &size, &request),
      EFI_SUCCESS);
  EXPECT_EQ(request, 0);
  // A board without the internet update offers neither its button nor the
  // method page.
  EXPECT_EQ(FlashToolItem(FlashItem::kInternetButton), nullptr);
  EXPECT_EQ(FlashTool.method_root, nullptr);
}

UINT8 networkAgrees = 0;
UINTN networkStarts = 0;
UINTN NetworkEnabled() { return networkAgrees; }
void StartNetwork(ItemDescriptor*) { ++networkStarts; }

// Where the board offers the internet update, the method page comes first:
// a button's first press selects its method, the second (or Next) goes on.
TEST_F(FlashToolPageTest, TheMethodPageSelectsWithTheFirstPressAndGoesOnWithTheSecond) {
  volume.AddFile(u"\\A.CAP", {1});
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(
      fake.Protocols().InstallProtocolInterface(&handle, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, volume.Protocol()),
      EFI_SUCCESS);
  ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &EFI_DEVICE_PATH_PROTOCOL_GUID, path.data()),
            EFI_SUCCESS);
  std::vector<UINT8> board(29, 0);
  board[24] = 1;
  fake.Variables().Put(u"SIBoardItemControl",
                       {0x0024FD50, 0x3BC1, 0x436C, {0xBD, 0xDD, 0x2C, 0x92, 0x51, 0x5C, 0x12, 0x85}}, board);
  FlashToolNetwork = {NetworkEnabled, StartNetwork};
  EXPECT_EQ(RunFlashTool(), EFI_SUCCESS);
  ASSERT_NE(FlashTool.method_root, nullptr);
  EXPECT_EQ(Pages.current, FlashTool.method_root);
  EXPECT_NE(FlashToolItem(FlashItem::kInternetButton), nullptr);
  Pass();

  struct Press {
    ItemHandler button;
    FlashMethod selected;
    bool tool_page;  // the tool page is shown after the press
  };
  const Press presses[] = {
      {OnMethodNextButton, FlashMethod::kNone, false},  // Next with nothing selected does nothing
      {OnStorageMethodButton, FlashMethod::kStorage, false},
      {OnInternetMethodButton, FlashMethod::kInternet, false},  // the other button selects its own
      // The user declines to switch the network on: nothing moves.
      {OnInternetMethodButton, FlashMethod::kInternet, false},
      {OnMethodNextButton, FlashMethod::kInternet, false},
      {OnStorageMethodButton, FlashMethod::kStorage, false},
      {OnMethodNextButton, FlashMethod::kNone, true},
  };
  for (UINTN i = 0; i < std::size(presses); ++i) {
    presses[i].button(nullptr);
    EXPECT_EQ(FlashTool.method, presses[i].selected) << i;
    EXPECT_EQ(Pages.current, presses[i].tool_page ? FlashTool.root : FlashTool.method_root) << i;
  }
  EXPECT_EQ(networkStarts, 0u);
  // Agreed to, the internet update starts and the selection is cleared.
  networkAgrees = 1;
  OnInternetMethodButton(nullptr);
  OnMethodNextButton(nullptr);
  EXPECT_EQ(networkStarts, 1u);
  EXPECT_EQ(FlashTool.method, FlashMethod::kNone);
  Pass();
  // The second press on the storage button goes on as Next does.
  ShowUpdateMethodPage();
  OnStorageMethodButton(nullptr);
  OnStorageMethodButton(nullptr);
  EXPECT_EQ(Pages.current, FlashTool.root);
  EXPECT_EQ(FlashTool.method, FlashMethod::kNone);
}

}  // namespace

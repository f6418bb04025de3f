// The download's progress box over a recording post manager: it opens with
// the texts, moves every 100 ms by the download's byte counts (none when
// the download's interface is missing), and closes with its timer gone.
#include "update/download_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/board/post_manager.h"
#include "tests/firmware/firmware_test.h"
#include "update/download.h"
#include "update/net/client_protocols.h"

namespace {

struct BoxCall {
  UINT32 operation;
  std::u16string title;
  UINT64 percent;
  void** handle;
};

std::vector<BoxCall> calls;
UINT64 total = 0;
UINT64 received = 0;

EFI_STATUS EFIAPI RecordBox(UINT32 operation, const CHAR16* title, const CHAR16*, const CHAR16*, UINT64 percent,
                            void** handle, MessageBoxHotkey*) {
  calls.push_back({operation, title, percent, handle});
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Counts(DownloadProtocol*, UINT64* totalOut, UINT64* receivedOut) {
  *totalOut = total;
  *receivedOut = received;
  return EFI_SUCCESS;
}

class DownloadBoxTest : public FirmwareTest {
 protected:
  void SetUp() override {
    calls.clear();
    manager.ShowProgressMessageBox = RecordBox;
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(
        BootServices().InstallProtocolInterface(&handle, &POST_MANAGER_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &manager),
        EFI_SUCCESS);
  }
  void InstallDownload() {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(
        BootServices().InstallProtocolInterface(&handle, &DOWNLOAD_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &download),
        EFI_SUCCESS);
  }
  POST_MANAGER_PROTOCOL manager{};
  DownloadProtocol download{.HTTPptr = nullptr, .Download_File = nullptr, .DownloadFileProgress = Counts};
};

TEST_F(DownloadBoxTest, MovesByTheDownloadsCountsAndClosesWithItsTimer) {
  InstallDownload();
  // The counts of the transfer before (the index) are still there when the
  // box opens: it stays at 0 until this download's counts come.
  total = 300;
  received = 300;
  ASSERT_EQ(ShowDownloadProgress(true, u"Norv Network", u"Downloading file from the internet..."), EFI_SUCCESS);
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].operation, 1U);
  EXPECT_EQ(calls[0].title, u"Norv Network");
  EXPECT_NE(calls[0].handle, nullptr);
  fake.AdvanceClock(100);
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(calls[1].operation, 2U);
  EXPECT_EQ(calls[1].percent, 0U);
  total = 2000;
  received = 500;
  fake.AdvanceClock(100);
  EXPECT_EQ(calls.back().percent, 25U);
  received = 2000;
  fake.AdvanceClock(100);
  EXPECT_EQ(calls.back().percent, 100U);
  EXPECT_EQ(ShowDownloadProgress(true, u"again", u"again"), EFI_INVALID_PARAMETER);
  ASSERT_EQ(ShowDownloadProgress(false, nullptr, nullptr), EFI_SUCCESS);
  EXPECT_EQ(calls.back().operation, 3U);
  const UINTN count = calls.size();
  fake.AdvanceClock(500);
  EXPECT_EQ(calls.size(), count);
  EXPECT_EQ(ShowDownloadProgress(false, nullptr, nullptr), EFI_INVALID_PARAMETER);
}

TEST_F(DownloadBoxTest, WithoutTheDownloadsInterfaceTheBoxStaysAtNothing) {
  ASSERT_EQ(ShowDownloadProgress(true, u"Norv Network", u"text"), EFI_SUCCESS);
  fake.AdvanceClock(100);
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_EQ(calls[1].percent, 0U);
  ASSERT_EQ(ShowDownloadProgress(false, nullptr, nullptr), EFI_SUCCESS);
}

}  // namespace

#include "update/download_box.h"

#include <string_view>

#include "platform/board/post_manager.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "update/download.h"
#include "update/net/client_protocols.h"

namespace {

// The operations of the post manager's progress box.
constexpr UINT32 kBoxOpen = 1;
constexpr UINT32 kBoxUpdate = 2;
constexpr UINT32 kBoxClose = 3;
constexpr UINT64 kTimerPeriod = 1'000'000;  // 100 ms in units of 100 ns
constexpr UINT64 kFullPercent = 100;

struct ProgressRecord {
  POST_MANAGER_PROTOCOL* Manager;
  UINT64 Percent;
  const CHAR16* Title;
  const CHAR16* Text;
  EFI_EVENT Timer;
  void* Box;  // the post manager's handle of the open box
  bool Open;
};
[[clang::no_destroy]] constinit ProgressRecord Progress{};

// The debug log follows the box: "update: downloaded 42%".
void LogPercent(UINT64 percent) {
  char text[] = "update: downloaded 100%";
  constexpr UINTN kDigitsAt = sizeof("update: downloaded ") - 1;
  UINTN at = kDigitsAt;
  if (percent >= kFullPercent) text[at++] = '1';
  if (percent >= 10) text[at++] = static_cast<char>('0' + percent / 10 % 10);
  text[at++] = static_cast<char>('0' + percent % 10);
  text[at++] = '%';
  DebugPortLine(std::string_view(text, at));
}

void EFIAPI OnDownloadProgressTimer(EFI_EVENT, void* context) {
  auto& record = *static_cast<ProgressRecord*>(context);
  // Without the download's interface the counts stay at nothing received.
  UINT64 total = 0;
  UINT64 received = 0;
  auto* download = LocateProtocolInterface<DownloadProtocol>(DOWNLOAD_PROTOCOL_GUID);
  if (download != nullptr && download->DownloadFileProgress != nullptr) {
    IgnoreStatus(download->DownloadFileProgress(download, &total, &received));
  }
  const UINT64 before = record.Percent;
  if (total != 0) record.Percent = received >= total ? kFullPercent : received * kFullPercent / total;
  if (record.Percent != before) LogPercent(record.Percent);
  IgnoreStatus(record.Manager->ShowProgressMessageBox(kBoxUpdate, record.Title, record.Text, nullptr, record.Percent,
                                                      &record.Box, nullptr));
}

EFI_STATUS Open(const CHAR16* title, const CHAR16* text) {
  auto* manager = LocateProtocolInterface<POST_MANAGER_PROTOCOL>(POST_MANAGER_PROTOCOL_GUID);
  if (manager == nullptr) return EFI_NOT_FOUND;
  Progress = {
      .Manager = manager, .Percent = 0, .Title = title, .Text = text, .Timer = nullptr, .Box = nullptr, .Open = false};
  EFI_STATUS status = manager->ShowProgressMessageBox(kBoxOpen, title, text, nullptr, 0, &Progress.Box, nullptr);
  if (EFI_ERROR(status)) return status;
  ScopedEvent timer;
  status = BootServices().CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnDownloadProgressTimer, &Progress,
                                      timer.OutParam());
  if (!EFI_ERROR(status)) status = BootServices().SetTimer(timer.Get(), TimerPeriodic, kTimerPeriod);
  if (EFI_ERROR(status)) {
    IgnoreStatus(manager->ShowProgressMessageBox(kBoxClose, title, text, nullptr, 0, &Progress.Box, nullptr));
    return status;
  }
  Progress.Timer = timer.Release();
  Progress.Open = true;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ShowDownloadProgress(bool open, const CHAR16* title, const CHAR16* text) {
  if (open == Progress.Open) return EFI_INVALID_PARAMETER;
  if (open) return Open(title, text);
  // The timer goes first, so that no update comes after the close.
  IgnoreStatus(BootServices().CloseEvent(Progress.Timer));
  IgnoreStatus(Progress.Manager->ShowProgressMessageBox(kBoxClose, Progress.Title, Progress.Text, nullptr,
                                                        Progress.Percent, &Progress.Box, nullptr));
  Progress = {};
  return EFI_SUCCESS;
}

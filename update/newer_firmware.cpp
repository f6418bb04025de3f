// The newer release: the board's index on the update server, its newest
// entry against the running firmware, the note that offers it, and its
// download, check and flash.
#include <algorithm>
#include <string_view>

#include "build_settings.h"
#include "engine/engine.h"
#include "engine/format.h"
#include "firmware_version_text.h"
#include "frontend/page_display.h"
#include "gui/layer.h"
#include "platform/debug_port.h"
#include "update/connection_page.h"
#include "update/download_box.h"
#include "update/flash_strings.h"
#include "update/flash_tool.h"

namespace {

using namespace NetItem;

constexpr std::string_view kIndexFolder = "/firmware/index";
constexpr std::string_view kPreviewFolder = "/preview/";
constexpr std::string_view kReleaseFolder = "/release/";
constexpr std::string_view kIndexSuffix = ".idx";
// The index path of the server: a folder, the channel and the board.
constexpr UINTN kIndexPathChars = 128;
constexpr UINTN kQuestionChars = 160;
constexpr CHAR16 kProgressTitle[] = u"Norv Network";
constexpr CHAR16 kProgressText[] = u"Downloading file from the internet...";

bool Append(std::span<CHAR8> out, UINTN& at, std::string_view part) {
  if (part.size() >= out.size() - at) return false;
  std::ranges::copy(part, out.begin() + static_cast<std::ptrdiff_t>(at));
  at += part.size();
  out[at] = '\0';
  return true;
}

bool AppendWide(std::span<CHAR16> out, UINTN& at, const CHAR16* part) {
  const std::u16string_view text = part != nullptr ? part : u"";
  if (text.size() >= out.size() - at) return false;
  std::ranges::copy(text, out.begin() + static_cast<std::ptrdiff_t>(at));
  at += text.size();
  out[at] = u'\0';
  return true;
}

// The newest entry's directory and name, "/" between: refused, never cut,
// when it would not fit.
bool BuildDownloadPath(const IndexEntry& newest) {
  std::span<CHAR16> path = Connection.download_path;
  UINTN at = 0;
  path[0] = u'\0';
  return AppendWide(path, at, newest.ROMPath.Get()) && AppendWide(path, at, u"/") &&
         AppendWide(path, at, newest.Name.Get());
}

// The download path in ASCII with '/' separators; false for a character
// that has no place in a request line.
bool NarrowDownloadPath(std::span<CHAR8> out) {
  const std::u16string_view path = Connection.download_path;
  if (path.size() >= out.size()) return false;
  for (UINTN i = 0; i < path.size(); ++i) {
    const CHAR16 c = path[i] == u'\\' ? u'/' : path[i];
    if (c <= u' ' || c > u'~') return false;
    out[i] = static_cast<CHAR8>(c);
  }
  out[path.size()] = '\0';
  return true;
}

void OfferRelease(const IndexEntry& newest) {
  LogFlashToolText("update: offers ", newest.Name.Get());
  SetItemTextAndRefresh(NetString::kNoteFile, newest.Name.Get(), Connection.root, kNoteFile);
  Connection.current_frame = kTypeFrame;
  ShowPage(Pages.return_page, nullptr);
  ResetConnectionFrames();
  ShowUpdateFrame(kNoteFrame, kNoteOk);
  HideUpdateFrame(kNoteDownloading);
}

bool ConfirmDownloaded(const FLASH_DRIVER_INFO& info) {
  ShowImageInfo(info);
  CHAR16 question[kQuestionChars];
  FormatString(question, kQuestionChars, u"%s\n%s\n  Model: %a\n  Ver. %a%a\n  Date: %a", u"Download successfully!",
               u"BIOS information:", info.Model, info.VersionMajor, info.VersionMinor, info.ReleaseDate);
  UINT8 answer = kMessageBoxRefused;
  IgnoreStatus(FlashToolAsk.title_id(FlashString::kReallyUpdate, question, kMessageBoxYesNo, &answer));
  return answer == kMessageBoxConfirmed;
}

void FlashDownloaded(const UINT8* image, UINT64 size) {
  FLASH_DRIVER_PROTOCOL* driver = StartImageDriver(image, static_cast<UINTN>(size));
  if (driver == nullptr || !ConfirmDownloaded(*driver->Info)) return;
  ShowFlashToolPage(nullptr);
  PaintFlashToolOnce();
  CHAR16 message[kFlashMessageChars] = {};
  if (!EFI_ERROR(FlashFirmwareImage(image, message))) {
    RunResetSequence();
    return;
  }
  IgnoreStatus(FlashToolAsk.texts(u"BIOS update failed!", message, kMessageBoxOk, nullptr));
  PaintFlashToolOnce();
}

}  // namespace

UINT64 RunningFirmwareVersion() {
  UINT64 version = 0;
  for (const char c : std::string_view(kFirmwareVersionText)) {
    if (c >= '0' && c <= '9') version = version * 10 + static_cast<UINT64>(c - '0');
  }
  return version;
}

bool BuildIndexPath(bool preview, std::span<CHAR8> out) {
  if (out.empty()) return false;
  UINTN at = 0;
  out[0] = '\0';
  return Append(out, at, kIndexFolder) && Append(out, at, preview ? kPreviewFolder : kReleaseFolder) &&
         Append(out, at, kIndexBoardName) && Append(out, at, kIndexSuffix);
}

void CheckForNewerFirmware() {
  CHAR8 path[kIndexPathChars];
  HTTPProtocol* http = Connection.http;
  HttpSession* session = Connection.http_session;
  if (http == nullptr || session == nullptr || !BuildIndexPath(Connection.preview, path) ||
      EFI_ERROR(http->HTTP_GetIdx(http, session, Connection.host.Get(), path))) {
    EndNetworkSession(SessionEnd::kNoIndex);
    return;
  }
  const PoolPtr<CHAR16> online = HiiStringOrEmpty(NetString::kInternetOnline);
  SetItemTextAndRefresh(FlashString::kInternetLabel, online.Get(), FlashTool.root, FlashItem::kInternetButton);
  // An index without a complete entry names no file to fetch.
  const IndexEntry& newest = session->Index[0];
  if (session->IndexCount == 0 || !newest.Name) {
    DebugPortLine("update: the index lists no release");
    EndNetworkSession(SessionEnd::kNoIndex);
    return;
  }
  if (newest.Version <= RunningFirmwareVersion()) {
    EndNetworkSession(SessionEnd::kUpToDate);
    return;
  }
  if (!BuildDownloadPath(newest)) {
    DebugPortLine("update: the release's path does not fit");
    EndNetworkSession(SessionEnd::kNoIndex);
    return;
  }
  OfferRelease(newest);
}

void DownloadAndFlashFirmware(ItemDescriptor*) {
  ItemNode* note = ConnectionItem(kNoteDownloading);
  if (CLayer* layer = note != nullptr ? LayerOf(*note) : nullptr) layer->SetVisible(true);
  PaintFlashToolOnce();
  CHAR8 path[kDownloadPathChars];
  DownloadProtocol* download = Connection.download;
  if (download == nullptr || !NarrowDownloadPath(path)) {
    EndNetworkSession(SessionEnd::kNoDownload);
    return;
  }
  DebugPortWrite("update: downloads ");
  DebugPortLine(std::string_view(path));
  const bool box = !EFI_ERROR(ShowDownloadProgress(true, kProgressTitle, kProgressText));
  UINT8* image = nullptr;
  UINT64 size = 0;
  const EFI_STATUS status = download->Download_File(download, Connection.host.Get(), path, 1, 1, &image, &size);
  if (box) IgnoreStatus(ShowDownloadProgress(false, kProgressTitle, kProgressText));
  if (EFI_ERROR(status)) {
    EndNetworkSession(SessionEnd::kNoDownload);
    return;
  }
  FlashDownloaded(image, size);
  ShowPage(Pages.return_page, nullptr);
}

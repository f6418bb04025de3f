// The choice of an entry of the file list: into a folder, up a level, or a
// file that is read, checked by the flash driver it carries, confirmed and
// written.
#include "engine/format.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "frontend/page_display.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "update/flash_strings.h"
#include "update/flash_tool.h"
#include "update/flashupdate.h"

namespace {

constexpr std::u16string_view kParentFolder = u"..";
// The confirmation text is kept short enough for the box's few lines.
constexpr UINTN kQuestionChars = 100;
constexpr UINTN kSuffixChars = 128;

// A fresh listing of the current folder: the entry chosen must be the one
// that the folder holds now, whatever the list still shows.
struct Listing {
  DirectoryListing* listing = ListDirectory(Volumes, FlashTool.path.text, u".cap", u".CAP", 2);
  ~Listing() { FreeDirectoryListing(listing); }
};

struct FileBuffer {
  void* data = nullptr;
  UINTN size = 0;
  ~FileBuffer() { FreePoolBlock(data); }
};

UINT8 Ask(EFI_STRING_ID title, EFI_STRING_ID text, UINT8 type) {
  UINT8 answer = kMessageBoxRefused;
  IgnoreStatus(FlashToolAsk.ids(title, text, type, &answer));
  return answer;
}

void Tell(EFI_STRING_ID title, const CHAR16* text) {
  IgnoreStatus(FlashToolAsk.title_id(title, text, kMessageBoxOk, nullptr));
}

// The file's bytes; nothing (told) when it cannot be read.
std::optional<EFI_STATUS> ReadChosenFile(const CHAR16* path, FileBuffer& file) {
  // A file that will not open is told as one that will not read: every
  // refusal reaches the user.
  EFI_FILE_PROTOCOL* handle = path != nullptr ? OpenVolumeFile(Volumes, path, EFI_FILE_MODE_READ) : nullptr;
  UINTN read = 0;
  if (handle != nullptr) {
    read = ReadWholeFile(handle, &file.data, &file.size, kDefaultFileInfoSize);
    IgnoreStatus(handle->Close(handle));
  }
  if (read != 0) return std::nullopt;
  static_cast<void>(Ask(FlashString::kToolBoxTitle, FlashString::kReadingFailed, kMessageBoxOk));
  return EFI_LOAD_ERROR;
}

}  // namespace

FLASH_DRIVER_PROTOCOL* StartImageDriver(const void* data, UINTN size) {
  const EFI_STATUS loaded = LoadFlashDriverFromImage(data, size);
  if (loaded == EFI_SECURITY_VIOLATION) {
    Tell(FlashString::kToolBoxTitle, u"Selected file is not a proper BIOS!");
    return nullptr;
  }
  if (EFI_ERROR(loaded)) {
    static_cast<void>(Ask(FlashString::kToolBoxTitle, FlashString::kNotUefiBios, kMessageBoxOk));
    return nullptr;
  }
  FLASH_DRIVER_PROTOCOL* driver = LocateFlashDriver();
  if (driver == nullptr || driver->Info == nullptr || EFI_ERROR(CheckFirmwareImage(data, EFI_SUCCESS, *driver))) {
    Tell(FlashString::kToolBoxTitle, u"Selected file is not a proper BIOS!");
    return nullptr;
  }
  return driver;
}

namespace {

bool ConfirmImage(const FLASH_DRIVER_INFO& info) {
  ShowImageInfo(info);
  CHAR16 question[kQuestionChars];
  FormatString(question, kQuestionChars, u"%s\n  Model: %a\n  Ver. %a%a\n  Date: %a", u"BIOS information:", info.Model,
               info.VersionMajor, info.VersionMinor, info.ReleaseDate);
  UINT8 answer = kMessageBoxRefused;
  IgnoreStatus(FlashToolAsk.title_id(FlashString::kReallyUpdate, question, kMessageBoxYesNo, &answer));
  return answer == kMessageBoxConfirmed;
}

// The page comes back with the focus on the line that was chosen, so that
// the user goes on in the folder after a refusal or a No.
void ShowPageAt(UINTN entry) {
  const bool listed = entry < FlashTool.files.count && FlashTool.files.entries[entry].node != nullptr;
  ShowFlashToolPage(listed ? FlashTool.files.entries[entry].node->descriptor : nullptr);
}

EFI_STATUS UpdateFromFile(const CHAR16* path, UINTN entry) {
  DebugPortLine("update: file chosen");
  if (Ask(FlashString::kToolBoxTitle, FlashString::kReadThisFile, kMessageBoxYesNo) != kMessageBoxConfirmed) {
    ShowPageAt(entry);
    return EFI_SUCCESS;
  }
  FileBuffer file;
  if (const std::optional<EFI_STATUS> failed = ReadChosenFile(path, file)) {
    ShowPageAt(entry);
    return *failed;
  }
  FLASH_DRIVER_PROTOCOL* driver = StartImageDriver(file.data, file.size);
  if (driver == nullptr || !ConfirmImage(*driver->Info)) {
    ShowPageAt(entry);
    return EFI_SUCCESS;
  }
  ShowPageAt(entry);
  PaintFlashToolOnce();
  CHAR16 suffix[kSuffixChars];
  FormatString(suffix, kSuffixChars, u"%a-Norv-%a%a.CAP", driver->Info->Model, driver->Info->VersionMajor,
               driver->Info->VersionMinor);
  SetPathLine(suffix);
  CHAR16 message[kFlashMessageChars] = {};
  if (!EFI_ERROR(FlashFirmwareImage(file.data, message))) {
    RunResetSequence();
    return EFI_SUCCESS;
  }
  IgnoreStatus(FlashToolAsk.texts(u"BIOS update failed!", message, kMessageBoxOk, nullptr));
  PaintFlashToolOnce();
  ShowPageAt(entry);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ChooseFlashFile(INT64 index) {
  if (Volumes.VolumeCount == 0 && EFI_ERROR(BuildVolumeList())) return EFI_NOT_FOUND;
  if (index == -1) return EFI_SUCCESS;
  if (index == -2) {
    LeaveFlashTool();
    return EFI_SUCCESS;
  }
  const Listing now;
  if (now.listing == nullptr || index < 0 || static_cast<UINT64>(index) >= now.listing->EntryCount) {
    return EFI_NOT_FOUND;
  }
  const auto entry = static_cast<UINTN>(index);
  const std::u16string_view name = now.listing->Names[entry];
  if (now.listing->DirectoryFlags[entry] != 0) {
    // A folder whose path would not fit, or that the file system will not
    // open, is not entered: the tool stays in the folder that it shows.
    const FlashToolPath shown = FlashTool.path;
    if (name == kParentFolder) {
      LeaveFolder(FlashTool.path);
    } else if (!EnterFolder(FlashTool.path, name)) {
      return EFI_BUFFER_TOO_SMALL;
    }
    if (!ListFlashToolDirectory()) {
      FlashTool.path = shown;
      return EFI_NOT_FOUND;
    }
    return EFI_SUCCESS;
  }
  CHAR16 path[kFlashPathChars];
  const bool fits = FilePathIn(FlashTool.path, name, path, kFlashPathChars);
  return UpdateFromFile(fits ? path : nullptr, entry);
}

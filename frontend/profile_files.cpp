// The settings profile page's files: a ".CMO" profile loaded through the
// platform's callback or saved from it, and the text list of the settings.
// A profile is only written once the callback has handed over its bytes,
// and a file is replaced whole; every failure is told.
#include <cstring>

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/memory.h"
#include "frontend/message_box.h"
#include "frontend/profile_page.h"
#include "frontend/settings_text.h"
#include "frontend/usb_files.h"
#include "platform/owned.h"

namespace {

constexpr EFI_STRING_ID kTitle = 671, kLoadQuestion = 645, kLoaded = 646, kLoadFailed = 647, kReadFailed = 649,
                        kSavedTitle = 652, kSaveFailed = 653;
constexpr UINT64 kCreateMode = EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
constexpr UINTN kMessageChars = 460;
constexpr UINTN kLoadOperation = 0, kSaveOperation = 1;

void TellId(EFI_STRING_ID text) { IgnoreStatus(ShowMessageBoxIds(kTitle, text, kMessageBoxOk, nullptr)); }

void TellNotWritable() {
  IgnoreStatus(ShowMessageBoxTexts(u"Settings Profile", u"USB flash drive with NTFS format is not supported.",
                                   kMessageBoxOk, nullptr));
}

void TellSaved(const CHAR16* path) {
  CHAR16 text[kMessageChars] = {};
  FormatString(text, kMessageChars, u"BIOS settings saved: %s", path);
  IgnoreStatus(ShowMessageBoxTitleId(kSavedTitle, text, kMessageBoxOk, nullptr));
}

// The directory, the name and the suffix; false when that does not fit.
bool MakePath(CHAR16 (&path)[kProfilePathChars], const CHAR16* name, const CHAR16* suffix) {
  const UINTN length = StringLength(ProfilePage.directory) + StringLength(name) + StringLength(suffix);
  if (length + 1 > kProfilePathChars) return false;
  FormatString(path, kProfilePathChars, u"%s%s%s", ProfilePage.directory, name, suffix);
  return true;
}

// A new, empty file of that path: an old one is deleted first, so that no
// tail of a longer old file survives the write.
EFI_FILE_PROTOCOL* CreateEmptyFile(const CHAR16* path) {
  if (EFI_FILE_PROTOCOL* old = OpenVolumeFile(Volumes, path, kCreateMode)) {
    if (EFI_ERROR(old->Delete(old))) return nullptr;  // Delete closes the handle
  }
  return OpenVolumeFile(Volumes, path, kCreateMode);
}

// True when every byte went out and the file closed cleanly.
bool WriteAll(EFI_FILE_PROTOCOL* file, const void* bytes, UINTN size) {
  UINTN written = 0;
  const bool whole = WriteFileBuffer(file, bytes, &written, size) == size && written == size;
  const bool flushed = !EFI_ERROR(file->Flush(file));
  const bool closed = !EFI_ERROR(file->Close(file));
  return whole && flushed && closed;
}

void TellLoadResult(INTN result) {
  switch (result) {
    case kProfileLoaded:
      TellId(kLoaded);
      return;
    case kProfileDamaged:
      IgnoreStatus(ShowMessageBoxTitleId(
          kTitle, u"Settings Profile failed to load the profile. \n(File has been damaged)", kMessageBoxOk, nullptr));
      return;
    case kProfileOtherPlatform:
      IgnoreStatus(ShowMessageBoxTitleId(
          kTitle, u"Settings Profile failed to load the profile. \n(File is not for this platform)", kMessageBoxOk,
          nullptr));
      return;
    case kProfileOtherCpu:
      IgnoreStatus(ShowMessageBoxTitleId(
          kTitle, u"Settings Profile failed to load the profile. \n(File is not for this CPU family)", kMessageBoxOk,
          nullptr));
      return;
    default:
      TellId(kLoadFailed);
      return;
  }
}

}  // namespace

void LoadProfileFile(const CHAR16* name) {
  UINT8 answer = kMessageBoxRefused;
  IgnoreStatus(ShowMessageBoxIds(kTitle, kLoadQuestion, kMessageBoxYesNo, &answer));
  if (answer != kMessageBoxConfirmed) return;
  CHAR16 path[kProfilePathChars] = {};
  EFI_FILE_PROTOCOL* file = MakePath(path, name, u"") ? OpenVolumeFile(Volumes, path, EFI_FILE_MODE_READ) : nullptr;
  if (file == nullptr) {
    TellId(kReadFailed);
    return;
  }
  void* bytes = nullptr;
  UINTN size = 0;
  const UINTN read = ReadWholeFile(file, &bytes, &size, 0);
  IgnoreStatus(file->Close(file));
  PoolPtr<UINT8> owned(static_cast<UINT8*>(bytes));
  if (read == 0 || ProfilePage.callback == nullptr) {
    TellId(read == 0 ? kReadFailed : kLoadFailed);
    return;
  }
  void* data = owned.Get();
  TellLoadResult(ProfilePage.callback(kLoadOperation, &size, &data));
}

void SaveProfileFile(const CHAR16* name) {
  UINTN size = 0;
  void* data = nullptr;
  const INTN made = ProfilePage.callback != nullptr ? ProfilePage.callback(kSaveOperation, &size, &data) : -1;
  CHAR16 path[kProfilePathChars] = {};
  if (made != kProfileLoaded || data == nullptr || size == 0 || !MakePath(path, name, u".CMO")) {
    TellId(kSaveFailed);
    return;
  }
  EFI_FILE_PROTOCOL* file = CreateEmptyFile(path);
  if (file == nullptr) {
    TellNotWritable();
    return;
  }
  if (!WriteAll(file, data, size)) {
    TellId(kSaveFailed);
    return;
  }
  TellSaved(path);
}

void SaveSettingsText(const CHAR16* name) {
  SettingsText text = BuildSettingsText();
  if (text.size == 0) return;  // nothing to list: no file and no message
  CHAR16 path[kProfilePathChars] = {};
  if (!MakePath(path, name, u"_setting.txt")) {
    TellId(kSaveFailed);
    return;
  }
  EFI_FILE_PROTOCOL* file = CreateEmptyFile(path);
  if (file == nullptr) {
    TellNotWritable();
    return;
  }
  if (!WriteAll(file, text.bytes.Get(), text.size)) {
    TellId(kSaveFailed);
    return;
  }
  TellSaved(path);
}

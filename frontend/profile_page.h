// The settings profile page: a platform driver opens it through the setup
// services with a callback that owns the profile format. The page browses
// a USB stick, hands a chosen ".CMO" file's bytes to the callback to load,
// asks the callback for the bytes to save under a new name, and writes a
// readable UTF-16 list of the current settings. It is a modal dialog of
// its own, owned here from its opening to its end.
#pragma once

#include <span>

#include "frontend/item_tree.h"
#include "platform/board/setup_services.h"

// The current directory lives in a buffer of this many characters, its
// end mark included: a deeper path is refused, never cut.
inline constexpr UINTN kProfilePathChars = 350;

struct ProfilePageState {
  ItemNode* nodes = nullptr;
  ItemNode* root = nullptr;
  SettingsProfileCallback callback = nullptr;
  CHAR16 directory[kProfilePathChars] = {};    // always ends with '\'
  struct DirectoryListing* listing = nullptr;  // the file list's entries
  CHAR16** lines = nullptr;                    // what the file list shows
  UINTN line_count = 0;
  uint8_t running = 0;
};
extern constinit ProfilePageState ProfilePage;

// What the callback's load answers.
inline constexpr INTN kProfileLoaded = 0, kProfileDamaged = -1, kProfileOtherPlatform = -2, kProfileOtherCpu = -3;

void InitOcProfilePage();
void BuildOcProfilePage();
void ListOcProfileDirectory();
void OnOcProfileDriveChoice(ItemDescriptor* descriptor, int32_t choice);
void OnOcProfileFileChosen(ItemDescriptor* descriptor, int32_t choice);
// Esc, F2 and Ctrl+F2; true when the key was the page's.
bool OnOcProfilePageKey();
void OnOcProfileExit(ItemDescriptor* descriptor);
void LeaveOcProfilePage();
void ReleaseOcProfilePage();

// The directory one level up, or with `name` and '\' appended; false (and
// the directory unchanged) when the result would not fit.
bool EnterProfileDirectory(std::span<CHAR16> directory, const CHAR16* name);
// The file operations behind the page's keys and its file list; each tells
// the user how it went.
void LoadProfileFile(const CHAR16* name);
void SaveProfileFile(const CHAR16* name);
void SaveSettingsText(const CHAR16* name);

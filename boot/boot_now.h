// The boot-now list: one row per boot-list entry (a legacy option counts
// once per device) with its name, the model behind every menu that boots a
// chosen device at once. The graphical boot menu builds it, stores the
// choice in BootNowSelection and raises the boot-popup hook; the two text
// menus of the BBS popup hook (boot-now popup and post-manager menu) read
// it too.
#pragma once

#include "platform/owned.h"

struct BootNowRow {
  const CHAR16* Name;  // borrowed from the option model; NULL for an entry without one
  UINT32 Index;        // in the boot list
};

struct BootNowList {
  PoolPtr<BootNowRow> Rows;
  UINTN Count = 0;
};
extern BootNowList BootNow;
// The entry chosen in a boot menu; 0 when none was.
extern constinit UINT16 BootNowSelection;

// Runs the once-per-boot setup entry, publishes "BootNowCount", reloads the
// variable cache and rebuilds the rows. The reload's error leaves the rows
// of the last call.
EFI_STATUS InitBootNowList();
void ReleaseBootNowList();

// A name of at most kBootNowNameChars characters: a longer one keeps its
// first characters and ends in "...".
inline constexpr UINTN kBootNowNameChars = 28;
void ShortenBootNowName(const CHAR16* name, CHAR16 (&shortened)[kBootNowNameChars + 1]);

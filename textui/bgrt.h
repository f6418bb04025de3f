// The Boot Graphics Resource Table: tells the operating system where the
// logo was drawn and where its bitmap lies, so that it can keep the logo
// on screen while it starts. One table is installed at a time.
#pragma once

#include "platform/uefi/base.h"

struct BgrtTable {
  UINT32 Signature;
  UINT32 Length;
  UINT8 Revision;
  UINT8 Checksum;
  UINT8 OemId[6];
  UINT8 OemTableId[8];
  UINT32 OemRevision;
  UINT32 CreatorId;
  UINT32 CreatorRevision;
  UINT16 Version;
  UINT8 Status;  // bit 0: the logo is on screen
  UINT8 ImageType;
  UINT64 ImageAddress;
  UINT32 ImageOffsetX;
  UINT32 ImageOffsetY;
};
static_assert(sizeof(BgrtTable) == 56);
static_assert(__builtin_offsetof(BgrtTable, OemRevision) == 24);
static_assert(__builtin_offsetof(BgrtTable, Version) == 36);
static_assert(__builtin_offsetof(BgrtTable, ImageAddress) == 40);
static_assert(__builtin_offsetof(BgrtTable, ImageOffsetY) == 52);

inline constexpr UINT8 kBgrtDisplayed = 0x01;

// The table as installed, and the key that removes it again. The graphical
// POST is handed the addresses of both.
struct InstalledBgrt {
  BgrtTable* Table;
  UINTN Key;
};
extern constinit InstalledBgrt Bgrt;

// A new pool table for the bitmap at (x, y); NULL when pool is exhausted.
BgrtTable* BuildBgrtTable(const void* image, UINT32 x, UINT32 y, bool displayed);
// Installs the table for a logo just drawn, marked as displayed. Without
// the ACPI table protocol nothing happens; when the install fails the
// table installed before stays.
void InstallBgrtTable(const void* image, UINT32 x, UINT32 y);
// Frees our copy of the installed table; the firmware's stays.
void ReleaseBgrtTable();
// Takes the installed table out of the ACPI tables and frees it with the
// logo bitmap it names. A failing uninstall leaves both as they were.
void UninstallBgrtTable();

// The setup data compiled into the firmware: page, control, variable and
// form-set tables carried in a section of the driver's own file. Start-up
// loads the section and binds the tables; the full rebuild later points the
// live tables at merged copies, and the reset points them back here.
#pragma once

#include <cstddef>

#include "engine/ifr_records.h"
#include "platform/uefi/base.h"

// The subtype GUID that the blob's section data begins with.
inline constexpr EFI_GUID kSetupDataSectionGuid = {
    0xFE612B72, 0x203C, 0x47B1, {0x85, 0x60, 0xA6, 0x6D, 0x94, 0x6E, 0xB3, 0x71}};

// At blob offset 0; offsets count from the start of the blob.
struct SetupDataHeader {
  UINT8 Producer[20];  // the resource compiler's own
  EFI_GUID RootFormSet;
  UINT32 Reserved;
  UINT32 ScreenStringsOffset;
  UINT32 PageTableOffset;
  UINT32 ControlAreaOffset;
  UINT32 VariableTableOffset;
  UINT32 FormSetMatchTableOffset;
  UINT32 SpecialVariableTableOffset;  // also the end of the match table
  UINT32 FormSetTableOffset;
};
static_assert(sizeof(SetupDataHeader) == 68);
static_assert(offsetof(SetupDataHeader, RootFormSet) == 20);
static_assert(offsetof(SetupDataHeader, ScreenStringsOffset) == 40);
static_assert(offsetof(SetupDataHeader, FormSetTableOffset) == 64);

// The engine's own string ids of the banner lines.
struct ScreenStringsRecord {
  UINT8 Producer[8];
  UINT16 TitleId;
  UINT16 VersionLineId;
  UINT16 BannerLineId;
};
static_assert(offsetof(ScreenStringsRecord, TitleId) == 8);
static_assert(offsetof(ScreenStringsRecord, BannerLineId) == 12);

inline constexpr UINT16 kSetupTitleStringId = 3;
inline constexpr UINT16 kVersionLineStringId = 4;
inline constexpr UINT16 kBannerLineStringId = 22;

// A row of the form-set table: FormSetRow of engine/ifr_records.h.

// A table that starts with a UINT32 count, then as many UINT32 offsets.
struct CountedTable {
  UINT32 Count;
  UINT32 Offsets[1];
};

// The pointers every reader goes through. The live ones may point at the
// rebuild's merged tables; the static ones always point into the blob.
struct SetupDataTables {
  UINT8* PageRecordArea;
  ScreenStringsRecord* ScreenStrings;
  CountedTable* PageTable;
  UINT8* ControlArea;
  CountedTable* VariableTable;
  UINT8* FormSetMatchTable;
  UINTN FormSetMatchTableSize;
  CountedTable* SpecialVariableTable;
  CountedTable* FormSetTable;
  FormSetRow* FirstFormSet;
};

struct StaticSetupData {
  UINT8* Blob;
  CountedTable* PageTable;
  CountedTable* VariableTable;
  CountedTable* FormSetTable;
  FormSetRow* FirstFormSet;
};

extern constinit SetupDataTables SetupData;
extern constinit StaticSetupData StaticSetup;

// Finds the blob among the driver file's sections; on success
// SetupData.PageRecordArea holds its base. The section buffer belongs to the
// engine for the life of the image.
EFI_STATUS LoadSetupDataBlob(EFI_HANDLE imageHandle);

// Binds every table pointer from the header and allocates the progress bar's
// record.
void BindSetupDataTables();

// The bytes of the blob (empty before it is loaded).
UINTN StaticBlobSize();

// The number of variables of the live variable table (0 without one).
UINT32 VariableCount();

// Frees the rebuild's merged tables and points the live pointers back at the
// static ones (built with the rebuild).
EFI_STATUS ResetToStaticSetupData();

// Rebuilds the setup data and the caches, so that every variable has its
// full size before a boot.
EFI_STATUS ReloadSetupData();

// The parser's work tables: what ParseFormSet produces and the rebuild
// merges into the live tables. All of them are pool memory owned here; a
// record is found again by its offset, never by a pointer that a later
// growth could move.
#pragma once

#include "engine/grow_buffer.h"
#include "engine/ifr_records.h"

struct ParseWorkTables {
  OffsetList pageOffsets{512, 128};  // entry 0 is the root page's
  GrowBuffer rootPage{sizeof(PageRecord), 128};
  GrowBuffer pages{4096, 4096};
  OffsetList variableOffsets{128, 128};
  GrowBuffer variables{256, 256};
  OffsetList formSetOffsets{128, 128};
  GrowBuffer formSetRows{256, 256};
};

extern constinit ParseWorkTables WorkTables;
// Every parsed ControlRecord, 8-byte aligned; pages keep offsets into it.
extern constinit GrowBuffer ControlArea;
// Index of the variable that AppendVariableRecord appended last.
extern constinit UINT32 LastAppendedVariable;
// Links of the root page made so far.
extern constinit UINT32 RootLinkCount;
// Set while removed records wait to be reused (run-time package changes).
extern constinit bool RemovalPendingFlag;

inline constexpr UINT32 kMaximumVariables = 299;
inline constexpr UINT32 kMaximumPageControls = 0xFFFD;

EFI_STATUS AppendControlRecord(const ControlRecord& record, UINTN size, UINT32* offset);
EFI_STATUS AppendPageRecord(const PageRecord& page, UINTN size);
// Adds a control offset to a page under construction (the first call
// copies the page head); the page's control count follows.
EFI_STATUS AppendPageEntry(GrowBuffer& page, const PageRecord& head, UINT32 controlOffset);
EFI_STATUS AppendVariableRecord(const VariableRecord& record);
EFI_STATUS AppendFormSetRecord(const FormSetRow& row);
// The row index of (GUID, class, subclass), appended when it is new;
// nothing when the append fails.
std::optional<UINT16> FindOrAddFormSetRow(const EFI_GUID& guid, UINT16 classId, UINT16 subClass);

// Readers of the work tables; NULL past their end.
VariableRecord* WorkVariable(UINT32 index);
UINT32 WorkVariableCount();
ControlRecord* ControlAt(UINT32 offset);
PageRecord* PageUnderConstruction(GrowBuffer& page);

// Frees every work table and the ControlArea.
void ResetWorkTables();
// Frees the work tables but keeps the ControlArea, which the live pages use.
void DropWorkTables();

// Shows a message that the user must see, in a box or else on the console.
EFI_STATUS ShowUnrecoverableError(const CHAR16* message);

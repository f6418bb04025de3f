// The full rebuild of the live page, control, variable and form-set tables
// from the setup data's static pages and the form sets of the HII database.
// The rebuild owns every package copy and merged table until the reset
// points the live tables back at the setup data.
#pragma once

#include "engine/form_parse.h"
#include "engine/setup_data.h"
#include "platform/owned.h"

struct RebuildState {
  // One entry per package list that holds a form set, then the root entry.
  FormSetHandleRecord* Entries;
  UINTN EntryCount;
  UINT8* RootLinkIfr;  // the REFs of the root page's links
  UINTN RootLinkIfrUsed;
  UINT8* PageArea;  // merged tables, one allocation each
  UINTN PageAreaSize;
  UINT8* VariableArea;
  UINT8* FormSetArea;
  EFI_HANDLE NotifyHandles[3];
  UINT64 DynamicPageCounter;  // form sets parsed from the HII database
  UINT32 CacheEntries;        // entries the variable caches were grown to
  // A run-time merge grows the caches itself, once its pages exist.
  bool DynamicMerge;
};
extern constinit RebuildState Rebuild;

EFI_STATUS ParseAllHiiForms();

// The forms package of the handle's package list when it begins with a
// FORM_SET and is well formed; NULL otherwise. `exported` gets the size of
// the exported list (0 on failure).
PoolPtr<UINT8> FindFormSets(EFI_HII_HANDLE handle, UINTN* exported);
// The class and subclass of the form set, from its GUID opcodes.
void ReadFormSetClassOpcodes(FormSetHandleRecord& entry);
// The entry whose form set has the row's GUID, class and subclass and holds
// the form; the root entry's index when none does.
UINTN FindFormSetOfStaticPage(const FormSetRow& row, EFI_FORM_ID formId);
// Fills Rebuild.Entries from the HII database; the root entry is last.
EFI_STATUS CollectHiiHandles();

// Writes the dynamic page counter to "DynamicPageCount" and the cache.
void RecordDynamicPageCount();

EFI_STATUS MergeFormSetTables();
EFI_STATUS MergeVariableTables();
EFI_STATUS MergePageTables();
EFI_STATUS FindPageByFormSetGuid(const EFI_GUID& guid, EFI_FORM_ID formId, UINT32* pageIndex);

// Binds the forms readers (engine/forms_sources.h) to the live tables.
void BindFormsSources();

// Where a REF of the control leads across form sets; EFI_INVALID_PARAMETER
// for a control that is not a REF.
EFI_STATUS ResolveRefDestination(ControlRecord& control);
// Runs it for every control of every page.
EFI_STATUS ResolveRefDestinations();

// The index by which conditions find questions on the live pages; built
// after each merge, released with the merged tables.
EFI_STATUS IndexLiveQuestions();
void ReleaseQuestionIndex();

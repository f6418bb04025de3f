// The IFR form-set parser: one forms package in, pages, controls,
// variables and form-set rows appended to the work tables
// (engine/parse_tables.h). A package is validated once before any of it is
// read; a malformed one is refused whole and adds nothing.
#pragma once

#include <span>

#include "engine/ifr_records.h"
#include "platform/bytes.h"

// One package list that holds a form set, as the rebuild keeps it.
struct FormSetHandleRecord {
  UINT8* Package;     // pool copy of its forms package, owned by the rebuild
  UINTN PackageSize;  // bytes of the copy
  EFI_HII_HANDLE Handle;
  UINT16 Class;
  UINT64 ExportedSize;  // what ExportPackageLists reported for the list
  UINT8 Parsed;
  UINT16 SubClass;
};

// What the rest of the engine tells the parser about the pages it knows.
struct ParseContext {
  const EFI_GUID* staticPageGuids = nullptr;  // form sets of the setup data
  UINTN staticPageGuidCount = 0;
  // The package lists that a running SendForm names; only they are parsed.
  std::span<const EFI_HII_HANDLE> sendFormHandles;
  const EFI_GUID* sendFormGuidFilter = nullptr;
};

extern constinit ParseContext ParseSettings;
// The page under which the top-level pages of unknown form sets hang; the
// front end sets it while it builds its page tree.
extern constinit UINT16 DynamicPageParentIndex;

// The bytes of a record's forms package copy, bounded by its header.
ByteSpan PackageOf(const FormSetHandleRecord& entry);

// EFI_SUCCESS; EFI_ABORTED for a form set of another class (nothing is
// added) or of driver health; EFI_UNSUPPORTED for a package that is not a
// forms package; EFI_INVALID_PARAMETER for a malformed one.
EFI_STATUS ParseFormSet(FormSetHandleRecord& entry);

// A CHECKBOX with the marker GUID in its scope is shown as a switch.
ControlType ControlTypeOfCheckbox(const ControlRecord& control);

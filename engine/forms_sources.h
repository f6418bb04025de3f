// Where the IFR readers and the expression evaluator find what lies outside
// the IFR bytes: pages and controls, form-set rows, cached variable bytes,
// strings of a package list, the device-path text of a page's package list,
// the extent of the forms package that holds an opcode, and the Unicode
// collation. The forms engine binds its live tables here once it has built
// them; host tests bind a small model. An unbound source makes its reader
// return EFI_NOT_READY (or nothing), never touch memory.
#pragma once

#include <span>

#include "engine/ifr.h"
#include "platform/bytes.h"
#include "platform/owned.h"
#include "platform/uefi/unicode_collation.h"

struct FormsSources {
  EFI_STATUS (*pageRecord)(UINT32 pageIndex, PageRecord** page);
  EFI_STATUS (*pageControl)(UINT32 pageIndex, UINT32 position, ControlRecord** control);
  EFI_STATUS (*formSetGuid)(UINT16 row, EFI_GUID* guid);
  const VariableRecord* (*variableRecord)(UINT32 index);
  EFI_STATUS (*variableBytes)(UINT32 index, UINTN offset, UINTN width, void* out, bool useDefaults);
  // The bytes from an opcode to the end of the forms package that holds it;
  // empty when the address lies in no known package.
  ByteSpan (*packageBytesFrom)(const UINT8* opcode);
  // A pool copy of the string in the current language, or NULL.
  CHAR16* (*getString)(EFI_HII_HANDLE handle, EFI_STRING_ID id);
  // Adds a string in every language; 0 when it could not be added.
  EFI_STRING_ID (*newString)(EFI_HII_HANDLE handle, const CHAR16* text);
  // A pool copy of the text of the page's package-list device path, or NULL.
  CHAR16* (*pageDevicePathText)(UINT32 pageIndex);
  EFI_UNICODE_COLLATION_PROTOCOL* (*collation)();
  // The setup data's special-variable row for a vendor GUID, or NULL.
  const UINT8* (*specialVariableRow)(const EFI_GUID& guid);
  // The position on the page of the first question (not a check) with the
  // id; EFI_NOT_FOUND when there is none. Optional: without it the page is
  // searched in order.
  EFI_STATUS (*questionPosition)(UINT32 pageIndex, EFI_QUESTION_ID id, UINT32* position);
};

extern constinit FormsSources Forms;

// Convenience over the sources: a missing source reads as not ready.
EFI_STATUS FindPage(UINT32 pageIndex, PageRecord** page);
EFI_STATUS FindPageControl(UINT32 pageIndex, UINT32 position, ControlRecord** control);
ByteSpan PackageBytesFrom(const UINT8* opcode);
PoolPtr<CHAR16> ReadString(EFI_HII_HANDLE handle, EFI_STRING_ID id);
inline EFI_HII_HANDLE HandleOf(UINT64 handle) { return reinterpret_cast<EFI_HII_HANDLE>(handle); }

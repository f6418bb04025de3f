// The IFR side of the forms engine: opcodes and their layouts, the parsed
// page, control and variable records, the evaluator's value type, and the
// page and control lookups that every reader of the parsed forms uses.
#pragma once

#include "engine/hii_value.h"
#include "engine/ifr_records.h"
#include "platform/uefi/ifr_opcodes.h"

// The page at a position of the live PageTable. EFI_NOT_READY without a
// page table, EFI_INVALID_PARAMETER for an index past its end.
EFI_STATUS GetPageRecord(UINT32 pageIndex, PageRecord** page);
// The control at a position of a page. EFI_NOT_FOUND for a page without an
// HII handle, EFI_INVALID_PARAMETER for a position past its control count.
EFI_STATUS GetPageControl(UINT32 pageIndex, UINT32 position, ControlRecord** control);

// Form-level submit and discard, which a driver's callback may ask for: a
// page and every page that its links reach go to the stores or come back
// from them, each page once. The visited list lives for one such action.
#pragma once

#include <optional>

#include "engine/ifr_records.h"

// The control count of a page; EFI_NOT_READY without pages.
EFI_STATUS GetPageControlCount(UINT32 pageIndex, UINT32* count);

bool IsPageVisited(UINT32 pageIndex);
// A page that cannot be recorded (pool exhausted) stays unvisited.
void MarkPageVisited(UINT32 pageIndex);
// Empties the list and keeps its storage for the next action.
void ClearVisitedPages();
// The page recorded at `position`, in the order of marking.
std::optional<UINT32> VisitedPageAt(UINTN position);
void ReleaseVisitedPages();

// Each question's cached bytes are written into its store. A store that
// cannot be read is left alone; the result is the first failed write.
EFI_STATUS SubmitPageValues(UINT32 pageIndex);
// Each question's cached bytes take the stored ones back, as far as the
// store holds them.
EFI_STATUS DiscardPageValues(UINT32 pageIndex);

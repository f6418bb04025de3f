// The progress box: a title, a line of text, a bar and a percent line over
// the current screen. Long operations (flashing, downloading) call it as the
// post manager's progress message box: each call draws the box once and
// returns to the caller. The page is built at session start and refilled.
#pragma once

#include "frontend/item_tree.h"
#include "platform/uefi/hii.h"

// The post manager's operations.
enum class ProgressOperation : UINT32 { kOpen = 1, kUpdate = 2, kClose = 3 };

struct ProgressBoxPage {
  ItemNode* nodes = nullptr;  // owned node array
  ItemNode* root = nullptr;
  UINT32 percent = 0;  // what the bar shows
  UINT8 dots = 0;      // the dots after "99%" once the work is past its end, 0..3
};
extern constinit ProgressBoxPage ProgressBox;

void BuildProgressBox();
void ReleaseProgressBox();

// The legend is not shown. Updating without a box handle pointer is
// EFI_UNSUPPORTED; unknown operations do nothing.
EFI_STATUS ShowProgressBox(UINT32 operation, const CHAR16* title, const CHAR16* text, const CHAR16* legend,
                           UINT64 percent, void** handle);
// The post manager's member: EFI_NOT_READY without a console output.
EFI_STATUS DisplayGraphicalProgress(UINT32 operation, const CHAR16* title, const CHAR16* text, const CHAR16* legend,
                                    UINT64 percent, void** handle);

// The percent line: "Progress: " and the percent (at most 99), "%", and
// from 100 on `dots` dots. `out` holds 18 characters.
void FormatProgressLine(UINT64 percent, UINT8 dots, CHAR16 (&out)[18]);

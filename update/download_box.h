// The progress box of a running download: opened over the note frame while
// the release is fetched, moved from a timer by the transport's byte counts
// and closed when the fetch ends. The box is the post manager's; the timer
// runs at TPL_CALLBACK while the fetch waits below it.
#pragma once

#include "platform/uefi/base.h"

// Opens the box (open true, while closed) or closes it (open false, while
// open); any other combination is EFI_INVALID_PARAMETER. Opening fails with
// the status of a missing post manager or of its timer.
[[nodiscard]] EFI_STATUS ShowDownloadProgress(bool open, const CHAR16* title, const CHAR16* text);

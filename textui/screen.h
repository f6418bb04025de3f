// The text screen that POST messages and popups draw into: its size in
// character cells, the shadow buffer that is flushed to the console, and
// the console set-up's Console Control protocol.
#pragma once

#include "platform/board/console_control.h"

// The screen layouts that the text screens know.
inline constexpr UINT32 kWideScreenColumns = 100;
inline constexpr UINT32 kWideScreenRows = 31;
extern constinit UINT32 ScreenColumns;
extern constinit UINT32 ScreenRows;

// The Console Control protocol that the console set-up found, or NULL.
extern constinit EFI_CONSOLE_CONTROL_PROTOCOL* ConsoleControl;

// The cells of the text screen; the text screen owns both buffers.
struct TextScreenBuffer;
// Clears the buffer and the console, and marks every row dirty.
void ClearScreen();
// A pool copy of the current buffer, signed as saved; the caller owns it.
// NULL when pool is exhausted.
TextScreenBuffer* SaveScreenBuffer();
// Puts a saved copy back, repaints every row and frees the copy. Anything
// not signed as saved is left alone.
void RestoreScreenBuffer(TextScreenBuffer* copy);
void MarkRowsDirty(UINT32 first, UINT32 last);
// Sends the dirty rows to ConOut.
void FlushScreenBuffer();
// Sets the text mode of exactly the screen size, else mode 0 at 80 x 24.
EFI_STATUS SetPreferredTextMode();

// Clears the graphics output to black.
void ClearGraphicsScreen();
// Zeroes the shadow buffer and marks every row dirty, so that the next flush
// repaints every cell of the console.
void InvalidateTextScreen();

// Quiet boot: the logo stands in for the POST text until a key leaves it.
bool QuietBootActive();
void SetQuietBoot(bool on);
// Shows the text POST screen in place of the logo.
void ShowPostTextScreen();
// The POST message area back to 80 x 24 from its top-left corner.
void ResetPostMessageArea();

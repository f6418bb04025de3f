// The text screen that POST messages and popups draw into. Every writer puts
// its cells into the current buffer and marks the rows it changed; the flush
// sends only the rows, and within them only the runs, that differ from the
// shadow, which holds what the console shows. Both buffers live for the
// life of the driver.
#pragma once

#include "platform/board/console_control.h"
#include "platform/console.h"
#include "platform/uefi/base.h"

// The screen layouts that the text screens know.
inline constexpr UINT32 kWideScreenColumns = 100;
inline constexpr UINT32 kWideScreenRows = 31;
inline constexpr UINT32 kNarrowScreenColumns = 80;
inline constexpr UINT32 kNarrowScreenRows = 24;
// The buffers hold the wide layout; a screen size is only adopted when its
// cells fit (a smaller size, or one of the two layouts above).
inline constexpr UINTN kScreenCells = kWideScreenColumns * kWideScreenRows;
extern constinit UINT32 ScreenColumns;
extern constinit UINT32 ScreenRows;

inline constexpr UINT32 kLiveScreenSignature = 0x54434153;   // "SACT"
inline constexpr UINT32 kSavedScreenSignature = 0x56415353;  // "SSAV"
inline constexpr UINT8 kDefaultTextAttribute = 0x07;         // light grey on black
inline constexpr CHAR16 kBlank = u' ';

// Cell (column, row) is index row * ScreenColumns + column in both arrays:
// rows are packed with the current column count.
struct TextScreenBuffer {
  UINT32 Signature;
  UINT8 Attributes[kScreenCells];
  CHAR16 Characters[kScreenCells];
};

struct ScreenBufferPair {
  TextScreenBuffer* Current;  // what the drawing routines write
  TextScreenBuffer* Shadow;   // what the console shows after the last flush
};
extern constinit ScreenBufferPair Screen;

// First and last dirty row; kNoDirtyRow in either means none.
inline constexpr UINT32 kNoDirtyRow = 0xFFFF;
struct RowRange {
  UINT32 First;
  UINT32 Last;
};
extern constinit RowRange DirtyRowRange;

// The Console Control protocol that the console set-up found, or NULL.
extern constinit EFI_CONSOLE_CONTROL_PROTOCOL* ConsoleControl;

// Frees both buffers; the driver's clean-up owns this call.
void ReleaseScreenBuffers();
// Blanks in attribute 7 and the live signature; the dirty range is kept.
void ResetScreenBuffer();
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
// The fallback of the flush when it has no line buffer: every cell of the
// rows, one OutputString each. Touches neither the shadow nor the range.
void FlushScreenBufferByCell(UINT32 first, UINT32 last);
// The console was cleared behind the flush's back: the shadow takes the
// blanks that the console now shows, so the next flush resends every cell
// that is not blank.
void NoteConsoleCleared();
// Repacks the POST message rows written so far to a narrower row width.
void RepackScreenBufferWidth(UINT32 newColumns);
// Sets the text mode of exactly the screen size, else mode 0 at 80 x 24.
EFI_STATUS SetPreferredTextMode();

// Clears the graphics output to black.
void ClearGraphicsScreen();
// Zeroes the shadow buffer and marks every row dirty, so that the next flush
// repaints every cell of the console.
void InvalidateTextScreen();
// Clears the console to the plain attribute and the shadow with it, so that
// what an image left on the screen is repainted by the next flush.
void ClearTextScreen(ConsoleReset reset);

// Quiet boot: the logo stands in for the POST text until a key leaves it.
// Console start reads it from the password record.
bool QuietBootActive();
void SetQuietBoot(bool on);
// The flag itself, whose address the graphical POST is handed.
bool& QuietBootFlag();
// Shows the text POST screen in place of the logo.
void ShowPostTextScreen();
// Draws the POST screen of console start again, the logo or the text
// screen, after a prompt has taken the whole screen.
void RedrawPostScreen();
// The POST message area back to 80 x 24 from its top-left corner.
void ResetPostMessageArea();

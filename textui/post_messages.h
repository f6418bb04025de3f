// The POST message area: the rows below the logo in which the post
// manager prints its messages line by line, scrolling at the bottom.
#pragma once

#include "platform/uefi/base.h"

struct PostMessageAreaState {
  UINT32 LeftColumn;
  UINT32 TopRow;
  UINT32 BottomRow;   // the last row the area uses
  UINT32 RightLimit;  // the first column past the area
  UINT32 CursorRow;
  UINT32 CursorColumn;
  bool Ready;  // messages reach the console; before, they only fill the buffer
};
extern constinit PostMessageAreaState PostMessageArea;
// The attribute of POST messages; 0 keeps the cells' attributes.
extern constinit UINT8 PostAttribute;

// Prints the text at the cursor; with `newLine` the cursor moves to the
// start of the next line afterwards. A text that does not fit is wrapped.
EFI_STATUS WritePostMessage(const CHAR16* text, bool newLine);
void ScrollPostMessageArea();
// Moves the messages written so far below the `rows` that the logo takes,
// makes the area ready and shows them.
void SetPostMessageAreaTop(UINT32 rows);

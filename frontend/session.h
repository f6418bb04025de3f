// The graphical session: from the forms engine's setup session to the user's
// leave. It picks the 1024-wide graphics mode and scales the design to it,
// wraps the board's pointer, builds the desktop over the compositor, opens
// the first setup page and runs the event loop; afterwards it tears all of
// it down and resets when a change asks for it. The session owns the
// desktop layers and the pointer device for its length.
#pragma once

#include "engine/variables.h"
#include "frontend/item_tree.h"
#include "gui/application.h"
#include "platform/uefi/graphics_output.h"

// The board pointer as the runtime's pointer device: it reports a state only
// when the position or the button code changed.
class SessionPointer final : public CPointerDevice {
 public:
  explicit SessionPointer(PLATFORM_POINTER_PROTOCOL* pointer);
  EFI_STATUS GetPointerState(PointerStateRecord* state) override;

 private:
  uint32_t last_code_ = 0;
  int32_t last_x_ = 0;
  int32_t last_y_ = 0;
};

struct SessionState {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t initialised = 0;      // the engine's data were prepared this boot
  uint8_t logo_row_hidden = 0;  // from "SIBoardItemControl"
  CLayer* root_layer = nullptr;
  ItemNode* blank_page = nullptr;
};
extern constinit SessionState GraphicalSession;

EFI_STATUS RunGraphicalSession();
// Sets the first mode whose width is 1024; the mode stays when a query fails
// first or none is that wide.
void SelectGopMode1024(EFI_GRAPHICS_OUTPUT_PROTOCOL* gop);
// Builds the desktop, opens the first page and runs the event loop until
// the session stops; the status of the first page when it cannot open.
EFI_STATUS BuildAndRunGui();
// The first page of setup; the engine's data are prepared once per boot.
// An error when no page could be put on screen: the session then ends.
EFI_STATUS StartGraphicalSession();

// What the values of the variables were when setup opened; the change
// review compares against it.
struct EntrySnapshot {
  VariableCacheEntry* entries = nullptr;
  UINTN count = 0;
};
extern constinit EntrySnapshot SetupEntryValues;
void TakeEntrySnapshot();
void ReleaseEntrySnapshot();

// The board's pointer for the graphical setup, over whichever pointer the
// base firmware offers: an absolute pointer (a tablet) before a simple one
// (a mouse). The devices appear only once the consoles are connected, well
// after the board's entry, so each refresh looks for one until it is found.
// Without any the service still answers, with a still pointer in the middle
// of its area and no button, and the setup is driven by the keyboard.
#pragma once

#include "platform/board/pointer.h"
#include "platform/uefi/absolute_pointer.h"
#include "platform/uefi/simple_pointer.h"

struct PointerService {
  PLATFORM_POINTER_PROTOCOL protocol;
  EFI_ABSOLUTE_POINTER_PROTOCOL* absolute;
  EFI_SIMPLE_POINTER_PROTOCOL* simple;
  // The area in screen pixels and the position inside it.
  INT32 left;
  INT32 top;
  INT32 width;
  INT32 height;
  INT32 x;
  INT32 y;
  UINT32 code;
  UINT32 mode;
  UINT32 speed;
  // Refreshes in a row that found nothing new.
  UINT32 still_refreshes;
  bool suspended;
};

// Fills the service and installs it on a new handle.
EFI_STATUS InstallPointer(PointerService& service);

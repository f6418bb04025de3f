// The board's pointer for the graphical setup: a USB tablet that the board
// reads itself, or else whichever pointer the base firmware offers, an
// absolute pointer (a tablet) before a simple one (a mouse). The devices
// appear only once the consoles are connected, well after the board's entry,
// so each refresh looks for a tablet until one is read. Without any the
// service still answers, with a still pointer in the middle of its area and
// no button, and the setup is driven by the keyboard.
//
// The members take their state from the one installed service, never from
// the interface they are called through: setup hands copies of the
// interface to other drivers, who call the members with their copy.
#pragma once

#include "board/usb_tablet.h"
#include "platform/board/pointer.h"
#include "platform/uefi/absolute_pointer.h"
#include "platform/uefi/simple_pointer.h"

struct PointerService {
  PLATFORM_POINTER_PROTOCOL protocol;
  EFI_ABSOLUTE_POINTER_PROTOCOL* absolute;
  EFI_SIMPLE_POINTER_PROTOCOL* simple;
  UsbTablet usb;
  // The area in screen pixels and the position inside it.
  INT32 left;
  INT32 top;
  INT32 width;
  INT32 height;
  INT32 x;
  INT32 y;
  UINT32 code;
  // The buttons' code to report and the one the tablet holds now: a press
  // released before the refresh is reported held for one refresh. Wheel
  // steps not yet reported go one a refresh, with a refresh of the buttons'
  // code between two, so that each is news.
  UINT32 held;
  UINT32 held_now;
  INT32 wheel_steps;
  UINT32 mode;
  UINT32 speed;
  // Refreshes in a row that found nothing new.
  UINT32 still_refreshes;
  bool suspended;
};

// Fills the service and installs it on a new handle. The service must stay
// in place while it is installed.
EFI_STATUS InstallPointer(PointerService& service);

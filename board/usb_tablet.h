// The board's own reader of a USB tablet. The base firmware has no pointer
// driver, but its USB bus driver gives every interface a USB I/O handle: the
// reader claims the first HID interface whose report descriptor gives an
// absolute X and Y, and keeps an asynchronous interrupt transfer running
// whose callback stores the newest report. The pointer service takes the
// state from it once a refresh.
#pragma once

#include <array>
#include <optional>

#include "board/usb_tablet_report.h"
#include "platform/uefi/usb_io.h"

// What a refresh learns: the newest sample and whether any report came
// since the last one; `sample.wheel` holds the steps turned in between, and
// the pressed flags each button that any of those reports held, so that a
// click shorter than a refresh is not lost.
struct UsbTabletState {
  tablet::TabletSample sample;
  bool left_pressed = false;
  bool right_pressed = false;
  bool news = false;
};

struct UsbTablet {
  EFI_HANDLE handle = nullptr;
  EFI_USB_IO_PROTOCOL* io = nullptr;
  UINT8 endpoint = 0;
  tablet::TabletLayout layout;
  // Written by the transfer's callback, which runs at TPL_NOTIFY; read and
  // reset under the same priority.
  UsbTabletState pending;
  bool failed = false;
  // Interfaces found to be no tablet, not asked again until the next search
  // after a release.
  std::array<EFI_HANDLE, 8> refused{};
  size_t refused_count = 0;
};

// Looks for a tablet unless one is being read; true while one is. The
// transfer's context is `tablet`, which must outlive it.
bool FindUsbTablet(UsbTablet& tablet);

// What came since the last call; nothing when no tablet is read.
std::optional<UsbTabletState> TakeUsbTabletState(UsbTablet& tablet);

// Ends the transfer, gives the interface back and forgets the tablet and the
// refused interfaces.
void ReleaseUsbTablet(UsbTablet& tablet);

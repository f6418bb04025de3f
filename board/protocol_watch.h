// Runs a function once now and again whenever a protocol is installed, until
// the function reports that it is done. The board's services use it for
// protocols that other drivers install later (the console splitter's input,
// the status-code router).
#pragma once

#include "platform/uefi/system_table.h"

struct ProtocolWatch {
  // Returns true once there is nothing left to wait for.
  using Attempt = bool (*)(void *context);

  Attempt attempt = nullptr;
  void *context = nullptr;
  EFI_EVENT event = nullptr;  // open while the watch waits; closed when done
  void *registration = nullptr;
};

// Tries at once; when that is not enough, watches `protocol`. The watch must
// outlive the event, so it lives in static storage.
EFI_STATUS StartProtocolWatch(ProtocolWatch &watch, const EFI_GUID &protocol, ProtocolWatch::Attempt attempt,
                              void *context);

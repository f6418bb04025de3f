// Console control for the emulated board, whose base firmware has none. Text
// and graphics share one frame buffer here, so the service only remembers
// the mode and clears the text screen when the console returns to text.
#pragma once

#include "platform/board/console_control.h"

struct ConsoleControlService {
  EFI_CONSOLE_CONTROL_PROTOCOL protocol;
  EFI_CONSOLE_CONTROL_SCREEN_MODE mode;
};

// Fills the service in text mode and installs it on a new handle.
EFI_STATUS InstallConsoleControl(ConsoleControlService &service);

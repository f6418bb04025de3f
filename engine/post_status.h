// The phase of POST. The engine starts it at None; the POST-to-boot flow,
// the boot launch and the front end move it on and test it.
#pragma once

#include "platform/uefi/base.h"

enum class PostStatus : UINT64 {
  None = 0,
  PostScreen = 1,
  QuietBootScreen = 2,
  BootWait = 3,
  SetupEntry = 4,
  SetupRunning = 5,
  BootMenu = 6,
  Booting = 7,
};

extern constinit PostStatus CurrentPostStatus;

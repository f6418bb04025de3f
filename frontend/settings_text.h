// The readable list of the settings that the profile page writes: UTF-16LE
// with its byte-order mark, a time line, then "prompt [value]" for every
// setting shown on the main setup pages, each line ended by CR LF.
#pragma once

#include "platform/owned.h"

struct SettingsText {
  PoolPtr<uint8_t> bytes;
  UINTN size = 0;  // 0: no setting was listed
};

SettingsText BuildSettingsText();

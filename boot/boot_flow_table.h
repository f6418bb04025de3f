// The boot-flow table: for each boot-flow code the setup page that opens,
// the handler that runs and what happens when no option boots. The
// handshake consults it through the two functions below.
#pragma once

#include <span>

#include "platform/uefi/base.h"

struct BootFlowRecord;
using BootFlowHandler = EFI_STATUS (*)(const BootFlowRecord& row);

struct BootFlowPage {
  UINT16 Class;
  UINT16 SubClass;
  UINT16 FormId;
};

struct BootFlowRecord {
  UINT32 Code;
  BootFlowPage Page;
  bool OpenPage;       // open the page when the flow starts
  bool UseResult;      // else the flow answers EFI_UNSUPPORTED: stay in setup
  bool WaitOnFailure;  // with no option left, wait for a key
  bool TryDefaults;    // with no option left, try the removable-media file and the shell
  bool StartAtOnce;    // boot without the wait and without setup
  BootFlowHandler Handler;
};

inline constexpr UINT32 kBootFlowEndMarker = 0xFFFFFFFF;
std::span<const BootFlowRecord> BootFlowTable();
// The row of a code, NULL when the table has none (the end marker never matches).
const BootFlowRecord* FindBootFlowRow(UINT32 code);

// EFI_SUCCESS without a row; the handler's result, EFI_UNSUPPORTED for a
// flow that stays in setup, EFI_NOT_STARTED for one that boots at once.
EFI_STATUS ProcessBootFlow();
// EFI_SUCCESS without a row; EFI_NOT_STARTED when the flow opens a page or
// waits for a key; EFI_UNSUPPORTED otherwise.
EFI_STATUS ProcessBootFlowFailure();

// The firmware file of the built-in shell, tried when no option boots.
inline constexpr EFI_GUID kBuiltInShellFileGuid = {
    0xC57AD6B7, 0x0515, 0x40A8, {0x9D, 0x21, 0x55, 0x16, 0x52, 0x85, 0x4E, 0x37}};

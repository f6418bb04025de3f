// The console notifications: one row per protocol that the console set-up
// waits for. Each row's event fires when its protocol is installed; once
// graphics output, console control, text input and text output are all in
// ConsoleMask and the system table has a ConIn, the set-up runs, once.
#pragma once

#include "platform/uefi/base.h"

struct ConsoleNotifyRow {
  EFI_HANDLE Handle = nullptr;  // where the protocol was found
  EFI_EVENT Event = nullptr;
  UINT32 MaskBit = 0;
  const EFI_GUID* Protocol = nullptr;
  bool NeedsDevicePath = false;  // a console without one is no device's console
  void* Registration = nullptr;
  void* Interface = nullptr;
  void (*Publish)(void* interface) = nullptr;  // hands the interface to its global too
};

inline constexpr UINT32 kConsoleGraphicsOutput = 0x01;
inline constexpr UINT32 kConsoleControl = 0x02;
inline constexpr UINT32 kConsoleTextInput = 0x04;
inline constexpr UINT32 kConsoleTextOutput = 0x08;
inline constexpr UINT32 kConsolePointer = 0x10;
inline constexpr UINT32 kConsoleSetUpNeeds = 0x0F;

// The platform's pointer protocol.
inline constexpr EFI_GUID kPlatformPointerProtocolGuid = {
    0xC7A7030C, 0xC3D8, 0x45EE, {0xBE, 0xD9, 0x5D, 0x9E, 0x76, 0x76, 0x29, 0x53}};

struct ConsoleState {
  UINT32 Mask;
  bool Ready;
  EFI_EVENT GraphicsOutputEvent;  // re-finds the graphics output on each install
};
extern constinit ConsoleState Console;

// The rows, in the order in which they are armed.
ConsoleNotifyRow* const* ConsoleNotifyRows();

EFI_STATUS RegisterConsoleNotifications();
void OnConsoleProtocolInstalled(EFI_EVENT event, void* row);

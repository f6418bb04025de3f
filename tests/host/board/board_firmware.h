// A small stand-in of the firmware for the board services' tests: handles
// with protocols, protocol notifications that fire when a protocol is
// installed, a text output that counts clears, variable writes by name, and
// the debug port's bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/simple_text_out.h"
#include "platform/uefi/system_table.h"

struct InstalledProtocol {
  EFI_HANDLE handle;
  EFI_GUID protocol;
  void *interface;
};

struct BoardFirmware {
  BoardFirmware();
  ~BoardFirmware();

  // Installs a protocol as another driver would; runs the notifications.
  EFI_HANDLE Install(const EFI_GUID &protocol, void *interface, EFI_HANDLE handle = nullptr);
  void *Find(EFI_HANDLE handle, const EFI_GUID &protocol) const;
  void *FindAny(const EFI_GUID &protocol) const;

  EFI_SYSTEM_TABLE system{};
  EFI_BOOT_SERVICES boot{};
  EFI_RUNTIME_SERVICES runtime{};
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL conOut{};
  int clearScreens = 0;
  int openEvents = 0;
  std::vector<InstalledProtocol> protocols;
  std::vector<std::u16string> variablesSet;  // names, in the order of the writes
  std::string debugPort;                     // bytes written to port 0xE9
  int otherPortWrites = 0;
};

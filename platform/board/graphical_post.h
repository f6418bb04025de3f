// The graphical POST: a platform protocol that, when present, draws the
// post manager's boxes, menus, progress bar, text entry and password
// prompts in place of the character cells. The driver hands it the
// addresses of the shared POST state (SetGraphicalPostData) and initialises
// it once; the protocol may read and write that state while the driver runs.
#pragma once

#include "platform/uefi/system_table.h"

inline constexpr EFI_GUID GRAPHICAL_POST_PROTOCOL_GUID = {
    0x113FD31A, 0xBE8B, 0x418B, {0xB0, 0x34, 0x7E, 0xAF, 0xE5, 0xC6, 0x0C, 0x99}};

// What the driver shares, by id.
enum class GraphicalPostData : UINT64 {
  EngineHiiHandle = 0,
  LanguageList = 3,  // the records and the count
  GraphicsOutput = 4,
  PostStatus = 5,
  QuietBoot = 6,
  LogoAreaOverride = 7,
  BootDisabledMarker = 8,
  DriverDisabledMarker = 9,
  BgrtTable = 12,
  BgrtTableKey = 13,
};

// Only the members the driver calls have their arguments declared; the
// others keep their places.
struct GRAPHICAL_POST_PROTOCOL {
  void* MessageBoxes[9];  // message box, progress bar, menus, text entry
  void* PasswordPrompt[3];
  EFI_STATUS(EFIAPI* Initialize)(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable);
  void* Reserved;
  EFI_STATUS(EFIAPI* SetGraphicalPostData)(GraphicalPostData id, BOOLEAN set, void* address, void* secondAddress);
  void* PasswordCheck;
};
static_assert(__builtin_offsetof(GRAPHICAL_POST_PROTOCOL, Initialize) == 12 * sizeof(void*));
static_assert(__builtin_offsetof(GRAPHICAL_POST_PROTOCOL, SetGraphicalPostData) == 14 * sizeof(void*));

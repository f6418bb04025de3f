// The graphical boot menu: from the dashboard the "Boot Menu(F8)" button or
// F8 opens a page that lists the enabled boot-list entries; choosing one
// boots it without leaving setup, and when the boot returns setup goes on
// where it was. The page and its list are rebuilt on every opening and
// owned here until the next one or the end of the session.
#pragma once

#include <cstdint>
#include <span>

#include "frontend/item_tree.h"

// What the list box shows: the names of the listed entries.
struct BootMenuList {
  const CHAR16** names = nullptr;  // owned array; the names are the boot list's
  uint16_t count = 0;
};

struct BootMenuState {
  ItemNode* nodes = nullptr;  // the page's node array, owned
  ItemNode* root = nullptr;
  uint16_t entry_count = 0;     // boot-list entries when the menu opened
  uint8_t* disabled = nullptr;  // one mark per entry, owned
  BootMenuList list;
};
extern constinit BootMenuState BootMenu;

// F8 opens the boot menu, on the dashboard, when the board allows it.
void OpenBootMenuKey();
// The dashboard's button: opens the menu whatever the board says.
void OpenBootMenu(ItemDescriptor* descriptor);
// "Cancel": back to the page the menu was opened from.
void CloseBootMenu(ItemDescriptor* descriptor);
// The list's callback: -1 fills the list, an index boots that line.
void OnBootMenuList(ItemDescriptor* descriptor, int32_t* value);
// The boot menu asked for at POST: the popup of the boot-now list, then the
// boot of the chosen entry and the others through the boot-popup hook,
// unless "Enter Setup" was chosen. The screen is put back afterwards.
void RunBootMenuPopup();
// The popup alone: its choice in BootNowSelection, or the setup request.
EFI_STATUS ShowBootMenuPopup();
// Frees the page and its list.
void ReleaseBootMenu();

// The boot-list entry of the j-th listed line, stepping over the entries
// that are marked disabled (pure).
uint16_t ListedLineToEntry(std::span<const uint8_t> disabled, uint16_t line);

// The user's favourites: a list of settings kept in "MyFav", shown on the
// favourites tab of the advanced frame and on the tree map page, where
// questions are added, removed, all deleted or the defaults recovered. The
// list is read once a boot and lives until the driver stops; only a save
// writes it back. "CheckFavDelAll" remembers an emptied list, so that the
// defaults do not come back on the next boot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "frontend/item_tree.h"

struct ControlRecord;

// The unit of "MyFav": a control found again by its form and its two keys.
struct MyFavEntry {
  uint16_t statement;  // the control's ordinal within its form
  uint16_t list_key;   // 0 for ordinary controls
  uint16_t form_id;    // the form of the page that holds it
};
static_assert(sizeof(MyFavEntry) == 6);
static_assert(offsetof(MyFavEntry, list_key) == 2 && offsetof(MyFavEntry, form_id) == 4);

enum class FavouritesLoad : uint8_t { kNotLooked = 0, kDefaultsBuilt = 1, kStored = 2 };

struct FavouritesState {
  MyFavEntry* list = nullptr;  // owned; room for `capacity` entries
  int32_t count = 0;
  int32_t capacity = 0;
  uint8_t changed = 0;  // consumed by the favourites tab
  FavouritesLoad load = FavouritesLoad::kNotLooked;
  uint8_t recover_running = 0;
};
extern constinit FavouritesState Favourites;

// Room beyond the stored entries for the user's additions.
inline constexpr int32_t kFavouritesRoom = 100;
inline constexpr uint16_t kFavouritesFormId = 10003;

// Session start: the defaults when "CheckFavDelAll" is not 1, then the
// stored list, the tree map page and its favourites column.
void StartFavourites();
// Appends the built-in defaults that exist on the forms; makes the list
// when there is none and "MyFav" does not exist.
void BuildDefaultFavourites();
// Reads "MyFav" when there is no list yet.
void LoadFavouritesList();
// The entry that names the control; false when it is one already or the
// list is full.
bool AddFavouriteEntry(const ControlRecord& control);
bool RemoveFavouriteEntry(const ControlRecord& control);
// The control that an entry names, or null when the form or the control is
// gone or it has no row to show.
const ControlRecord* FindFavouriteControl(const MyFavEntry& entry);
std::span<const MyFavEntry> FavouriteEntries();
// Writes the list to "MyFav"; the save sequence calls it.
void SaveFavourites();
// "CheckFavDelAll": 1 after "Delete All", 0 after an addition or a recovery.
void WriteFavouritesDeletedFlag(uint8_t deleted);
// Frees the list (the driver's end and the tests).
void ReleaseFavourites();

// F3 on the advanced frame and the frame's favourites button open the tree
// map page.
void OpenFavouritesKey();
void OnFavouritesButtonEvent(ItemDescriptor* descriptor);
// The favourites tab: its page's list is rebuilt from the list after a change.
void OnFavouritesTabActivated(ItemDescriptor* descriptor);

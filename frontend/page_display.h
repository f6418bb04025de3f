// Page display: one page is on screen at a time. ShowPage puts an item tree
// on screen as the current page, creating its widgets on first use,
// refreshing it, giving it the one-second tick and moving the focus. The
// page globals are the front end's navigation state; the trees belong to
// their builders.
#pragma once

#include <array>
#include <cstdint>

#include "frontend/item_tree.h"

struct PageState {
  ItemNode* current = nullptr;
  ItemNode* return_page = nullptr;
  ItemDescriptor* return_focus = nullptr;
  const ItemDescriptor* last_shown = nullptr;
  int32_t timer_slot = -1;
  uint8_t timer_assigned = 0;
};
extern constinit PageState Pages;

// 1 while a page just put on screen (or changed) is being refreshed.
extern constinit uint8_t PageFreshFlag;

// What the session must do when it ends, and what a refresh must cover.
struct SessionFlags {
  uint8_t reset_required = 0;
  uint8_t changes_saved = 0;
  uint8_t full_refresh = 0;  // the language changed: every page re-reads
  uint8_t picker_ticks = 1;  // page ticks may refresh timed questions
  uint8_t modal_popup_active = 0;
};
extern constinit SessionFlags Session;

inline constexpr UINTN kLanguageCodeBytes = 20;
extern constinit std::array<uint8_t, kLanguageCodeBytes> SelectedLanguageCode;
extern constinit std::array<uint8_t, kLanguageCodeBytes> SavedLanguageCode;

// Ticks of the page timer between page ticks (once a second).
inline constexpr int32_t kPageTickPeriod = 10;

void ShowPage(ItemNode* page, ItemDescriptor* focus);
// Raises levels and re-reads the shown values over a subtree.
void RefreshItemTexts(ItemNode* node);

// The tree map page: a column of the top-level pages, the tree of the
// chosen page's questions and of the pages its links reach, and the
// favourites column. Activating a question in the tree adds it; a
// favourite jumps to its question in the advanced frame, Delete removes it.
// The page is built once a session and owned here.
#pragma once

#include "frontend/item_tree.h"

struct TreeMapState {
  ItemNode* nodes = nullptr;  // the fixed rows, one array
  ItemNode* root = nullptr;
  uint8_t expand_all = 0;  // 1 once "expand all" was pressed
};
extern constinit TreeMapState TreeMap;

// Builds the fixed rows, the page column and the favourites column.
bool BuildTreeMapPage();
// Frees the page, its trees and its columns.
void ReleaseTreeMapPage();
// Shows the page with the tree of form 10004 (the first tab's page).
void ShowTreeMapPage();
// Hides every page tree and shows the form's, built on first use; nothing
// happens for a form without a page.
void ShowPageTree(uint16_t form_id);
// The favourites column again from the list.
void RebuildFavouritesColumn();

// The page's buttons and the columns' events.
void OnTreeMapPageButton(ItemDescriptor* descriptor);
void OnTreeMapItemEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument, uint32_t kind,
                        WidgetNotifyCode code);
void OnFavouriteEntryEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument, uint32_t kind,
                           WidgetNotifyCode code);
// Opens the advanced frame on the question's page, focused on its row.
void JumpToFavourite(const ControlRecord& control);
void DeleteAllFavourites(ItemDescriptor* descriptor);
void RecoverDefaultFavourites(ItemDescriptor* descriptor);
void ToggleExpandAll(ItemDescriptor* descriptor);
void PageTreeUp(ItemDescriptor* descriptor);
void PageTreeDown(ItemDescriptor* descriptor);

// What the tree map's builders share.
namespace TreeMapItem {
inline constexpr uint32_t kRoot = 0x9800, kPageList = 0x9807, kPageButton = 0x9808, kTrees = 0x9809, kTree = 0x980A,
                          kFavouritesHolder = 0x980B, kFavouritesList = 0x980C, kFavourite = 0x980D,
                          kExpandButton = 0x9812, kExpandLabel = 0x9813, kHelp = 0x981A, kLinkNode = 0x981E,
                          kNode = 0x981F;
}  // namespace TreeMapItem
// A tree node or favourite: its descriptor and record, styled by item id.
ItemNode* NewFavouriteNode(const ControlRecord& control, uint32_t item_id, WidgetType type, ItemEventCallback on_event);
// Frees a subtree of nodes made one by one, with their records.
void FreeItemSubtree(ItemNode* node);
// The tree of the page, or null without memory.
ItemNode* BuildPageTree(const PageRecord& page);
const StyleTableRow* TreeMapStyles();

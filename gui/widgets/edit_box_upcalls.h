// What the edit box needs from the front end above it.
#pragma once

struct ItemDescriptor;

// Shows the edit boxes' error box ("ERROR", "Invalid Input Range") over the
// current page, then that page again with `focus` focused.
void ShowEditBoxErrorBox(ItemDescriptor* focus);

// Whether Enter in a password box bound to `item` commits the typed text
// (the connection page's password); other password boxes only move on.
bool CommitsPasswordOnEnter(const ItemDescriptor* item);

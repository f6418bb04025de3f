// The text-entry box: a popup frame around one edit field per item, the
// prompts to their left.
#pragma once

#include "platform/board/post_manager.h"
#include "textui/box_controls.h"
#include "textui/modal_dialog.h"

// The most fields one box takes.
inline constexpr UINT16 kMaximumEntryFields = 16;

struct TextEntryBox {
  PopupBoxControl* Frame;
  IfrSubtitle TitleOpcode;
  EditBoxControl* Fields[kMaximumEntryFields];
  IfrString FieldOpcodes[kMaximumEntryFields];
  UINT16 Count;
  UINT16 FieldOffset;  // columns from the frame's left edge to the fields
  UINT16 Selected;
  const TextEntryItem* Items;
  TextEntryValidator Validate;
};

// A field drawn in the entry box: its prompt, its brackets and its text.
EFI_STATUS DrawEntryField(BaseObject* object);
// Whether the field takes the character: every printable character goes
// through the field's filter, and the callback's when that is the filter.
bool EntryFilterTakes(const TextEntryBox& entry, UINT16 field, CHAR16 character);
// 0 when the texts were accepted, 1 on Escape.
UINT8 RunTextEntryLoop(TextEntryBox& entry, ActionObject& actions);

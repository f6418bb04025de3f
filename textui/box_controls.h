// The three boxes of the post manager's dialogs, each a popup frame with
// what it adds: a message with buttons or a percentage bar, a scrolling
// list of menu items, and a one-field text entry.
#pragma once

#include "engine/ifr_opcodes.h"
#include "platform/board/post_manager.h"
#include "textui/controls.h"

// What the dialogs' callers hand in: the buttons of a message box in the
// low nibble of its type, the alignment of its text in the high nibble.
enum class MessageBoxButtons : UINT8 { None = 0, Ok = 1, OkCancel = 2, YesNo = 3, Options = 4, Percentage = 5 };
inline constexpr UINT8 kMessageBoxButtonsMask = 0x0F;
inline constexpr UINT8 kMessageBoxAlignmentShift = 4;
inline constexpr UINT32 kMaximumMessageBoxOptions = 4;
inline constexpr UINT8 kEscapeChoice = 1;
// The types 6 to 15 show the Ok button too.
constexpr MessageBoxButtons ButtonsOf(UINT8 type) {
  const UINT8 buttons = type & kMessageBoxButtonsMask;
  return buttons > static_cast<UINT8>(MessageBoxButtons::Percentage) ? MessageBoxButtons::Ok
                                                                     : static_cast<MessageBoxButtons>(buttons);
}

#pragma pack(push, 1)
// The engine's prompt record: shaped like an IFR statement, so that a
// control record can point at it with the title at the prompt position.
struct MessageBoxPrompt {
  UINT16 Reserved0;
  EFI_STRING_ID Title;
  UINT32 Reserved4;
  UINT64 TextHandle;  // all ones: the engine's own package list
  EFI_STRING_ID Text;
};
#pragma pack(pop)
static_assert(sizeof(MessageBoxPrompt) == 18 && __builtin_offsetof(MessageBoxPrompt, Title) == 2);
static_assert(__builtin_offsetof(MessageBoxPrompt, TextHandle) == 8);

struct MessageBoxControl : PopupBoxControl {
  SubtitleControl* Message;   // owned
  IfrSubtitle MessageOpcode;  // what the message's record points at
  UINT8 Type;
  UINT8 Selected;
  UINT8 FirstLabelCells;
  UINT8 SecondLabelCells;
  CHAR16* BoxLegend;  // owned; shown on the bottom border
  UINT32 Style;
  UINT16* Options;  // owned string ids of the option buttons
  UINT16 OptionCount;
  UINT64 Percentage;
};

struct MessageBoxMethods {
  ControlMethods Control;
  EFI_STATUS (*SetMessageBoxType)(MessageBoxControl* box, UINT8 type);
};
extern constinit MessageBoxMethods MessageBoxControlClass;

// The attribute of a message box of the style.
UINT8 MessageBoxStyleAttribute(UINT32 style);

// What a menu hands its list: the items in their shown order, of which the
// last NeverSelectedCount are never selected.
struct ListBoxSetup {
  EFI_STRING_ID TitleId;
  UINT16 ItemCount;
  const PostMenuItem* Items;
  EFI_STRING_ID LegendId;
  const ControlRecord* Record;  // gives the handle of the strings
  UINT16 NeverSelectedCount;
};

struct ListBoxControl : PopupBoxControl {
  UINT16 Selected;
  UINT16 FirstVisible;
  UINT16 LastVisible;
  PostMenuItem* Items;  // owned copies
  UINT8 ScrollBarShown;
  UINT8 MenuMode;
  UINT8 Done;  // the menu ends when its callback sets it
  UINT16 ItemCount;
  UINT16 NeverSelectedCount;
};

struct ListBoxMethods {
  ControlMethods Control;
  EFI_STATUS (*SetListItems)(ListBoxControl* list, const ListBoxSetup* setup);
};
extern constinit ListBoxMethods ListBoxControlClass;

// The rows of the list: the items before the trailing never-selected ones.
UINT16 ListedItemCount(const ListBoxControl& list);
// Not a separator, and neither greyed nor out of the cursor's reach.
bool CursorCanStandOn(const PostMenuItem& item);
// Moves the selection one step, as Up or Down does, passing over what the
// cursor cannot stand on; after one round without a place it stays.
void StepSelection(ListBoxControl& list, bool down);

// One field of text entry; the password and string prompts of the text
// screens use it too. Its changed flag is the control's State.
struct EditBoxControl : PopupBoxControl {
  UINT8 MaskMode;
  UINT16 LinesDrawn;
  CHAR16* BlankLine;  // owned; as wide as the field
  UINT16 MaximumLength;
  CHAR16* Text;    // owned; MaximumLength + 1 characters at least
  CHAR16* Backup;  // owned; the text before the first change
  UINTN Capacity;  // characters of Text and Backup, terminator included
  CHAR16 MaskCharacter;
  UINT16 CursorColumn;
  UINT16 CursorRow;
};

inline constexpr UINT8 kMaskWithStars = 1;

struct EditBoxMethods {
  ControlMethods Control;
  EFI_STATUS (*SetMaskMode)(EditBoxControl* box, UINT8 mode);
  // A text longer than the field's maximum is cut to it; NULL empties it.
  EFI_STATUS (*SetEditText)(EditBoxControl* box, const CHAR16* text);
};
extern constinit EditBoxMethods EditBoxControlClass;

// The text-mode form browser: an application that owns one page object per
// page of the engine's PageTable, the hot keys and hot clicks that turn
// function keys and clicks on fixed screen areas into setup actions, and
// the history of the pages visited. Nothing in the product makes it
// current; a run loop that wants it creates the application, publishes it
// in ActiveApplication and feeds it actions.
#pragma once

#include "engine/ifr_records.h"
#include "textui/action_object.h"
#include "textui/controls.h"

struct FrameObject;

// A page: a copy of the head of its PageRecord and one frame per row of the
// current frame layout.
struct PageObject : BaseObject {
  PageRecord Page;  // the first 40 bytes: no control offset past the first
  UINT32 FrameCount;
  FrameObject** Frames;  // owned, and each frame in it
};

// A function key of the front end's table and what it runs.
struct FunctionKeyRow {
  EFI_INPUT_KEY Key;
  UINT32 ShiftState;
  void (*Handler)();
  UINT64 Flag;
};

// A screen area that reacts to clicks, corners inclusive.
struct HotClickRow {
  UINT32 Left;
  UINT32 Top;
  UINT32 Right;
  UINT32 Bottom;
  ControlCallback Handler;  // NULL: the click is taken and nothing happens
  UINT64 Flag;
};

struct HotkeyObject : BaseObject {
  EFI_INPUT_KEY Key;
  UINT32 ShiftState;
  UINT64 Flag;
  void (*Handler)();
};

struct HotclickObject : BaseObject {
  UINT32 Left;
  UINT32 Top;
  UINT32 Right;
  UINT32 Bottom;
  UINT64 Flag;
};

// How the current page last changed; the next page draw resets it.
enum class PageSwitch : UINT32 { None = 0, Tab = 1, Link = 2 };

struct ApplicationObject : BaseObject {
  ActionObject* Action;  // owned
  UINT32 CurrentPage;
  UINT32 PageCount;
  PageObject** Pages;  // owned; slot i is page i, NULL for a page without handle
  UINT32 HotkeyCount;
  HotkeyObject** Hotkeys;
  UINT32 HotclickCount;
  HotclickObject** Hotclicks;
  UINT8 RedrawNeeded;
  UINT8 Reserved;
  UINT8 ExitRequested;
  PageSwitch PageSwitchKind;
};

// The classes. Each table begins with the shared slots; the typed slots of
// the class follow, since their arguments are no control records.
struct ApplicationMethods {
  ObjectMethods Object;
  EFI_STATUS (*Initialize)(ApplicationObject* application, UINT8* pageRecordArea);
  EFI_STATUS (*AddPage)(ApplicationObject* application, const PageRecord* page);
};
struct PageMethods {
  ObjectMethods Object;
  EFI_STATUS (*Initialize)(PageObject* page, const PageRecord* record);
};
struct HotkeyMethods {
  ObjectMethods Object;
  EFI_STATUS (*Initialize)(HotkeyObject* hotkey, const FunctionKeyRow* row);
};
struct HotclickMethods {
  ObjectMethods Object;
  EFI_STATUS (*Initialize)(HotclickObject* hotclick, const HotClickRow* row);
};

extern constinit ApplicationMethods ApplicationObjectClass;
extern constinit PageMethods PageObjectClass;
extern constinit HotkeyMethods HotkeyObjectClass;
extern constinit HotclickMethods HotclickObjectClass;

// The running application, or NULL; every browser object reaches it here.
extern constinit ApplicationObject* ActiveApplication;

// The page that the application shows, or NULL.
PageObject* CurrentPageObject();
// The page object of an index, or NULL.
PageObject* PageObjectAt(UINT32 index);
// The control of the current page's main frame that shows this question,
// or NULL. A driver's callback may rebuild the page under a control, so a
// control looks itself up again after one.
BaseControl* FindControlInCurrentPage(UINT64 hiiHandle, ControlType type, UINT16 questionId);
// True while a control of the page has a popup, an edit box or a digit
// entry open.
bool IsPageEditing(const PageObject* page);
// The page's frame of a type, or NULL.
FrameObject* FindFrame(const PageObject& page, UINT32 frameType);

// Gives the frame's first control the string (handle, id); a subtitle of
// the frame's own also takes the id as its prompt.
void SetFrameText(PageObject& page, UINT32 frameType, UINT64 hiiHandle, EFI_STRING_ID id);
// The help frame shows the focused control's help, else the general line.
void SetHelpText(PageObject& page);

// The hot-click handlers, called as (application, hot click, data).
void MainAreaClick(BaseObject* application, BaseObject* hotclick, void* data);
void NavigationHelpClick(BaseObject* application, BaseObject* hotclick, void* data);
// The Escape path: back to the page this one was entered from.
void LeaveCurrentPage();

// True when the key and its shift state are one of the function keys.
bool IsFunctionKey(const KeyEventRecord& key);
// The character at a cell of the current screen buffer, bright white on
// black; marks no row dirty.
void PutBrightCharAtCell(CHAR16 character, UINT32 cellIndex);

// The page history: pages are known by (HII handle, form id), so entries
// outlive a rebuild of the page tables.
struct PageHistoryEntry {
  UINT64 HiiHandle;
  UINT32 FormId;
  UINT64 FromHiiHandle;  // both 0 for a page entered from nowhere
  UINT32 FromFormId;
};
static_assert(sizeof(PageHistoryEntry) == 32);
struct PageHistoryState {
  PageHistoryEntry* Entries;  // owned
  UINT32 Capacity;
  UINT32 Used;
  UINT16 BasePage;
};
extern constinit PageHistoryState PageHistory;
// The page a page was entered from: EFI_NOT_FOUND when the history has no
// such page, also for a page entered from nowhere (position 0).
EFI_STATUS FindPreviousPage(UINT32 pageIndex, UINT32* previous, UINT32* position);
EFI_STATUS RecordPageVisit(UINT32 from, UINT32 to);
void ClearPageHistory();

// Makes a page current: the page's controls read their varstores through
// it. `kind` tells the next draw how it came.
void SwitchToPage(UINT32 index, PageSwitch kind);

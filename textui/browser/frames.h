// The frames of a text-mode page: title line, tab row, main area with the
// page's controls, help area, navigation help and footer. A frame owns its
// controls; the main frame lays them out, keeps the focus and scrolls.
#pragma once

#include <optional>

#include "textui/browser/browser.h"

enum class FrameType : UINT32 {
  Main = 0,
  Title = 1,
  Help = 2,
  Navigation = 3,
  TabRow = 4,
  Footer = 5,
  Empty = 7,  // accepted and left empty
};
inline constexpr UINT32 kFramesPerPage = 6;

// One frame of a screen layout; cell attributes are foreground | background.
struct FrameLayout {
  FrameType Type;
  UINT8 Enabled;
  UINT8 Border;  // 1 insets the content by one cell on every side
  UINT8 Width;
  UINT8 Height;
  UINT8 Top;
  UINT8 Left;
  UINT8 Foreground;
  UINT8 Background;
};

extern const FrameLayout kWideFrameLayout[kFramesPerPage];    // 100 x 31
extern const FrameLayout kNarrowFrameLayout[kFramesPerPage];  // 80 x 24

// The layout of the screen size, chosen by SetTextLayoutForScreen, and the
// columns that the controls are placed by.
struct TextLayoutState {
  const FrameLayout* Frames;
  UINT8 Indent;         // controls start this far right of the main frame's edge
  UINT8 ValueColumn;    // a prompt runs up to it, the value starts there
  UINT8 ControlIndent;  // the same step, as the controls use it for wrap widths
};
extern constinit TextLayoutState TextLayout;

// Sets the text mode and picks the layout of the screen size.
void SetTextLayoutForScreen();

inline constexpr INT32 kNoFocus = -1;

struct FrameObject : BaseObject {
  FrameLayout Layout;
  UINT32 PageIndex;
  UINT32 ControlCount;
  INT32 Focused;
  BaseControl** Controls;  // owned, and each control in it
  CHAR16* BlankLine;       // owned; NULL on page 0, whose frames are not blanked
  UINT8 ScrollBarShown;
  UINT32 FirstVisible;
  UINT32 LastVisible;
};

struct FrameMethods {
  ObjectMethods Object;
  EFI_STATUS (*Initialize)(FrameObject* frame, const FrameLayout* layout);
  EFI_STATUS (*AddControl)(FrameObject* frame, const ControlRecord* record);
};
extern constinit FrameMethods FrameObjectClass;

inline const FrameMethods& MethodsOf(const FrameObject& frame) {
  return *reinterpret_cast<const FrameMethods*>(frame.Methods);
}

// The frame callbacks of the controls, called as (frame, control, data).
void SubmenuSelectedCallback(BaseObject* frame, BaseObject* control, void* data);
void TabSelectedCallback(BaseObject* frame, BaseObject* control, void* data);
void StoreValueCallback(BaseObject* frame, BaseObject* control, void* data);
void StorePasswordCallback(BaseObject* frame, BaseObject* control, void* data);

// Filling a frame of a page from the page's record.
EFI_STATUS FillFrame(FrameObject& frame, FrameType type, const PageRecord& page);
EFI_STATUS FillMainFrame(FrameObject& frame, const PageRecord& page);
EFI_STATUS FillTextFrame(FrameObject& frame, FrameType type);

// The main frame's focus and window.
bool FocusControlAt(FrameObject& frame, UINT32 index);
EFI_STATUS MoveFocus(FrameObject& frame, bool up);
void ScrollFrameUp(FrameObject& frame);
void ScrollFrameDown(FrameObject& frame);
enum class WindowEnd { First, Last };
// Recomputes one end of the window from the other.
void ComputeVisibleRange(FrameObject& frame, WindowEnd end);
// A control is shown when no condition hides it; a greyed-out one keeps
// its rows.
bool IsControlShown(const BaseControl& control);
// Gives each shown control of the main frame its height; true while the
// layout may keep its window.
bool MeasureFrameControls(FrameObject& frame);
void DrawFrameScrollBar(FrameObject& frame);
// Rows the controls may take: the frame's height inside its border.
UINT32 FrameInnerHeight(const FrameObject& frame);

// The SUBTITLE records that the text frames show: each frame type has its
// own, whose prompt the page sets before it draws.
void SetBuiltInSubtitlePrompt(BaseControl& control, EFI_STRING_ID id);
// The prompt and help of a statement record of the browser's own (the
// frames' subtitles, the exit items); nothing for any other opcode.
struct StatementStrings {
  EFI_STRING_ID Prompt;
  EFI_STRING_ID Help;
};
std::optional<StatementStrings> BuiltInStatementStrings(const UINT8* opcode);

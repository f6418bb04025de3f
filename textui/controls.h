// The text popups as classes written as static method tables: a class is
// one table of function pointers, an object's first field points at its
// class's table, and a derived class reaches its parent's behaviour by
// calling the parent table's slot. A derived object begins with its
// parent's fields, so a pointer to it is also a pointer to its parent part.
// Tables are writable: a setup run may swap a slot for its duration.
#pragma once

#include "engine/ifr_records.h"
#include "platform/uefi/base.h"
#include "textui/text_draw.h"

struct BaseObject;
struct BaseControl;
struct ActionObject;

// How a control reports its result to its owner: the context and data that
// the owner passed to SetCallback, and the control that calls.
using ControlCallback = void (*)(BaseObject* context, BaseObject* control, void* data);

// The record that most callbacks receive as their data: a kind, the size of
// the record, and the payload that the calling control fills just before it
// calls. A list box passes a pointer to its selected index instead.
enum class CallbackKind : UINT32 {
  SelectPage = 1,
  StoreValue = 2,
  MessageBoxChoice = 3,
  StorePassword = 7,
  GoToTab = 8,
};
struct ControlCallbackData {
  CallbackKind Kind;
  UINT32 Size;
  union {
    UINT16 PageIndex;  // SelectPage, GoToTab
    UINT8 Choice;      // MessageBoxChoice: the button's index
    struct {
      UINT32 VariableIndex;
      UINT32 Offset;
      UINT32 Width;
      void* Value;  // StorePassword: the typed text
    } Store;
  } Payload;
};
static_assert(__builtin_offsetof(ControlCallbackData, Payload) == 8);
static_assert(sizeof(ControlCallbackData) == 32);

// Slots shared by every class.
struct ObjectMethods {
  EFI_STATUS (*Create)(BaseObject** object);
  EFI_STATUS (*Destroy)(BaseObject* object, bool free);
  EFI_STATUS (*Initialize)(BaseObject* object, const ControlRecord* record);
  EFI_STATUS (*Draw)(BaseObject* object);
  EFI_STATUS (*HandleAction)(BaseObject* object, ActionObject* action);
  EFI_STATUS (*SetCallback)(BaseObject* object, BaseObject* context, ControlCallback function, void* data);
};

// Slots that every control adds after the shared ones.
struct ControlMethods {
  ObjectMethods Object;
  EFI_STATUS (*SetFocus)(BaseControl* control, bool focus);
  EFI_STATUS (*SetPosition)(BaseControl* control, UINT16 column, UINT16 row);
  EFI_STATUS (*SetDimensions)(BaseControl* control, UINT16 width, UINT16 height);
  EFI_STATUS (*SetAttributes)(BaseControl* control, UINT8 foreground, UINT8 background);
  EFI_STATUS (*GetControlHeight)(BaseControl* control, const void* frameLayout, UINT16* lines);
};

struct BaseObject {
  const ObjectMethods* Methods;
  ControlCallback Callback;
  BaseObject* CallbackContext;
  void* CallbackData;
};

// Display mode of a control inside a scrollable text pane of the browser.
inline constexpr UINT32 kScrollableTextPane = 2;

struct BaseControl : BaseObject {
  ControlRecord Record;  // a copy of the record the control shows
  UINT16 Left;
  UINT16 Top;
  UINT16 Width;
  UINT16 Height;
  UINT8 Foreground;  // low nibble of the cell attribute
  UINT8 Background;  // high nibble of the cell attribute
  UINT8 Focus;
  UINT8 State;  // the edit box's changed flag; the text entry's selected field
  UINT32 DisplayMode;
};

constexpr UINT8 CellAttribute(const BaseControl& control) {
  return static_cast<UINT8>(control.Foreground | control.Background);
}
// The methods of an object that is known to be a control: its table
// begins with the shared slots, so the two addresses are one.
inline const ControlMethods& MethodsOf(const BaseControl& control) {
  return *reinterpret_cast<const ControlMethods*>(control.Methods);
}

// A record that a control may show points at its opcode and carries this
// flag while it is in use.
inline constexpr UINT32 kControlRecordInUse = 0x00000001;

extern constinit ObjectMethods BaseObjectClass;
extern constinit ControlMethods BaseControlClass;

// Bodies that several tables share; a slot takes them at its own signature.
template <typename... Arguments>
EFI_STATUS ReturnUnsupportedStub(Arguments...) {
  return EFI_UNSUPPORTED;
}
template <typename... Arguments>
EFI_STATUS DoNothing(Arguments...) {
  return EFI_SUCCESS;
}
EFI_STATUS ForwardSetCallbackToObject(BaseObject* object, BaseObject* context, ControlCallback function, void* data);
EFI_STATUS ForwardSetCallbackToControl(BaseObject* object, BaseObject* context, ControlCallback function, void* data);
EFI_STATUS ForwardSetPositionToControl(BaseControl* control, UINT16 column, UINT16 row);
EFI_STATUS ForwardSetDimensionsToControl(BaseControl* control, UINT16 width, UINT16 height);
EFI_STATUS ForwardSetAttributesToControl(BaseControl* control, UINT8 foreground, UINT8 background);
// The popups' focus setter: stores the flag without asking the control.
EFI_STATUS SetFocusUnconditional(BaseControl* control, bool focus);

// The common part of every Create: allocates `size` zeroed bytes when
// *object is NULL, runs the parent's Create on it and stores `methods`.
// An object allocated here is freed again when the parent fails.
EFI_STATUS CreateDerivedObject(BaseObject** object, UINTN size, const ObjectMethods& parent,
                               const ObjectMethods* methods);

// Frees the object when asked; the root owns nothing else.
EFI_STATUS BaseObjectDestroy(BaseObject* object, bool free);
EFI_STATUS BaseObjectSetCallback(BaseObject* object, BaseObject* context, ControlCallback function, void* data);
// EFI_UNSUPPORTED unless the record points at an opcode and is in use.
EFI_STATUS BaseControlInitialize(BaseObject* object, const ControlRecord* record);
// A zero argument keeps the value it would replace.
EFI_STATUS BaseControlSetPosition(BaseControl* control, UINT16 column, UINT16 row);
EFI_STATUS BaseControlSetDimensions(BaseControl* control, UINT16 width, UINT16 height);
EFI_STATUS BaseControlSetAttributes(BaseControl* control, UINT8 foreground, UINT8 background);

struct TextScreenBuffer;

// The frame that the message, list and edit boxes share: a centred window
// with a title, or with the legend layout a title above and a legend below
// the box. It keeps what the screen showed under it from Initialize and
// puts it back on Destroy.
struct PopupBoxControl : BaseControl {
  CHAR16* Title;  // owned
  UINT8 Initialized;
  UINT8 Framed;
  UINT8 LegendLayout;
  CHAR16* Legend;                 // owned; lines end with CR, LF or CR LF
  TextScreenBuffer* SavedScreen;  // owned
};

extern constinit ControlMethods PopupBoxControlClass;

EFI_STATUS PopupBoxControlCreate(BaseObject** object);
EFI_STATUS PopupBoxControlDestroy(BaseObject* object, bool free);
EFI_STATUS PopupBoxControlInitialize(BaseObject* object, const ControlRecord* record);
EFI_STATUS PopupBoxControlDraw(BaseObject* object);
// A title or legend line of the box on `row`, cut to the box's width.
void DrawPopupTitleLine(const PopupBoxControl& box, UINT32 row, const CHAR16* text);

// A text in rows of the control's width; the message of the message box.
struct SubtitleControl : BaseControl {
  TextAlignment Alignment;
  UINT16 LinesDrawn;
  CHAR16* BlankLine;    // owned; as wide as the control
  UINT16 ScrollOffset;  // lines skipped in a scrollable text pane
  UINT8 Countdown;      // timer ticks until the next refresh
};

struct SubtitleMethods {
  ControlMethods Control;
  // 0 centre, 1 left, 2 right; anything else is EFI_INVALID_PARAMETER and
  // keeps the alignment.
  EFI_STATUS (*SetTextAlignment)(SubtitleControl* control, UINT8 alignment);
};
extern constinit SubtitleMethods SubtitleControlClass;

// What Draw gives for a control that is shown greyed out.
inline constexpr EFI_STATUS kDrawnGreyedOut = EfiWarningCode(3);

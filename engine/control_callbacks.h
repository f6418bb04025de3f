// A driver's ConfigAccess callbacks for its interactive controls (control
// flag 0x20), and the old value that undoes what a callback refused. While
// the driver is asked, the cache holds the value from before the change;
// what the driver accepts or returns is stored afterwards.
#pragma once

#include "engine/ifr_records.h"
#include "platform/uefi/hii_config.h"

// Kinds of InvokeControlCallback: the browser actions, except that kind 1
// is a change (CHANGING, then CHANGED when the driver agreed).
inline constexpr UINTN kBrowserActionChanged = 1;
inline constexpr UINTN kCallbackRetrieve = 2;
inline constexpr UINTN kCallbackFormOpen = 3;
inline constexpr UINTN kCallbackFormClose = 4;
inline constexpr UINTN kCallbackDefaultStandard = 0x1000;
inline constexpr UINTN kCallbackDefaultManufacturing = 0x1001;

// IFR value types of the callback value.
enum class CallbackValueType : UINT8 {
  Boolean = 4,
  Time = 5,
  Date = 6,
  String = 7,
  Other = 8,  // an ACTION's configuration string id
  Undefined = 9,
  Buffer = 11,
  Ref = 12,
};

// Refreshes a control's cached value from its store: changed stored bytes
// replace the cached ones; unchanged ones let an interactive control's
// driver answer a RETRIEVE.
EFI_STATUS CommitControlValue(const ControlRecord& control);

// The position on the page of the control that asks this question.
EFI_STATUS FindControlIndexById(UINT32 pageIndex, EFI_QUESTION_ID questionId, UINT32* index);
// Carries out a special control of the text-mode browser; true when it was
// one and the caller must not treat it further.
bool HandleSpecialControl(ControlRecord& control);
// Keeps the control's cached value for the undo after a callback; NULL
// only clears the copy.
void SaveControlOldValue(const ControlRecord* control);
// Keeps an entered password for the callback; NULL only clears the copy.
void SaveControlOldString(const ControlRecord* control, const CHAR16* text);

// `value` is not read: the value comes from the cache.
EFI_STATUS InvokeControlCallback(const ControlRecord& control, EFI_QUESTION_ID questionId, const void* value,
                                 UINTN kind);
// Calls the ConfigAccess of the driver that owns the package list, then
// lets the driver's package changes settle and applies its request.
EFI_STATUS CallConfigAccess(EFI_HII_HANDLE handle, EFI_QUESTION_ID questionId, UINT8 type, EFI_IFR_TYPE_VALUE* value,
                            EFI_BROWSER_ACTION action);
// Tells the driver that a string question's prompt was chosen.
EFI_STATUS InvokeStringCallback(const ControlRecord& control, EFI_QUESTION_ID questionId);

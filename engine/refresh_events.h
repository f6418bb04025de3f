// Controls that refresh when an event group is signalled: one event per
// control, with a copy of the control's head as its context.
#pragma once

#include "engine/forms_session.h"
#include "engine/ifr_records.h"

struct RefreshEventEntry {
  EFI_EVENT event;
  ControlRecord* control;  // pool copy of the head, owned by the table
};

EFI_STATUS RegisterRefreshEvent(const ControlRecord& control, const EFI_GUID& group);
UINTN RefreshEventCount();
// Closes the event of a control whose package list went away.
void CloseRefreshEventOf(const ControlRecord& control);

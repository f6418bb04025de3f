// The reference board's main form set: the menu form 10001 that links the
// tabs, then each tab and its sub-forms, over "Setup" and the variables of
// the boot, driver and language lists. The setup pages show these forms;
// the engine parses them from the HII database like any driver's.
#pragma once

#include "board/forms/ifr_builder.h"

// The forms package (header included), or an empty one when a form did not
// come out whole.
ifr::Bytes BuildMainFormsPackage();

namespace main_forms {

// The parts of the form set, in package order; each appends whole forms.
void AddStores(IfrBuilder& ifr);
void AddMenuForms(IfrBuilder& ifr);
void AddMainForm(IfrBuilder& ifr);
void AddTuningForm(IfrBuilder& ifr);
void AddAdvancedForms(IfrBuilder& ifr);
void AddMonitorForm(IfrBuilder& ifr);
void AddBootForms(IfrBuilder& ifr);
void AddToolForm(IfrBuilder& ifr);
void AddExitForm(IfrBuilder& ifr);

}  // namespace main_forms

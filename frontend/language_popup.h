// The language popup of the advanced frame: a list of every language the
// driver's strings come in, each named in its own language, opened under
// the frame's language button. Choosing one writes the language variable
// and re-reads every text of the frame at once. The popup is built anew
// each time it opens and released with the frame.
#pragma once

#include "frontend/engine_items.h"

struct LanguagePopupState {
  ItemNode* nodes = nullptr;  // owned node array
  ItemNode* root = nullptr;
  UINT16 selection = 0;  // the list's highlighted language, from the last fill
};
extern constinit LanguagePopupState LanguagePopup;

// Builds the popup and shows it; the caller places its layer.
void OpenLanguagePopup();
void ReleaseLanguagePopup();

// The list's reports: -1 asks for a fill, a non-negative value is the
// chosen language's position in the language list.
void OnLanguageListEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument, uint32_t kind,
                         WidgetNotifyCode code);
bool IsLanguageList(const ItemDescriptor& descriptor);
// The list's options and its value (the selection), for the binding and
// value passes.
QuestionBindingRecord* BuildLanguageListBinding();
ItemValue LanguageListValue(ItemDescriptor& descriptor);

// The texts of a list whose owner fills it through its list callback: asked
// with -1, the callback points ListCallbackAnswer at its lines, and the
// list's widget gets a binding record with copies of them.
#pragma once

#include "frontend/item_tree.h"

struct ListAnswer {
  const CHAR16* const* texts = nullptr;  // borrowed from the callback's owner
  UINTN count = 0;
};
extern constinit ListAnswer ListCallbackAnswer;

// Whether a static item is a list that its callback fills.
bool IsCallbackFilledList(const ItemDescriptor& descriptor);
// Asks the callback with -1 and copies the lines it answered; null when it
// answered none or memory ran out.
QuestionBindingRecord* BuildListAnswerBinding(ItemDescriptor& descriptor);

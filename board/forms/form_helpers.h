// Small helpers that keep the board's form definitions readable: string ids
// by name, and the hidden anchor that a list question's condition reads.
#pragma once

#include "board/forms/ifr_builder.h"
#include "board/forms/main_form_ids.h"
#include "board/forms/string_ids.h"

namespace main_forms {

constexpr EFI_STRING_ID S(BoardStringId id) { return static_cast<EFI_STRING_ID>(id); }

// A question that is never shown and has no width: it only ties a list
// condition to its list variable. Having no width, it takes no default, so
// loading defaults cannot empty the list it counts.
inline IfrBuilder& Anchor(IfrBuilder& ifr, QuestionId id, VarStoreId store) {
  return ifr.SuppressIf(ifr::True()).Action({.questionId = id, .varStoreId = store}).End();
}

// A question repeated once for every entry of the list that `anchor`
// counts; close it with End() after the question.
inline IfrBuilder& ForEachEntry(IfrBuilder& ifr, QuestionId anchor) {
  return ifr.SuppressIf(ifr::EqIdVal(anchor, kListTemplate));
}

}  // namespace main_forms

// Finding a control of a page by the question id in its opcode, as a
// browser that knows only the question id asks for it.
#include <algorithm>

#include "engine/control_callbacks.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_walk.h"

namespace {

using enum IfrOpcode;

// The opcodes that carry a question header, and so a question id.
constexpr IfrOpcode kQuestionOpcodes[] = {OneOf, CheckBox, Numeric, Password, Action,
                                          Ref,   Date,     Time,    String,   OrderedList};

EFI_QUESTION_ID QuestionIdOf(const ControlRecord& control) {
  auto op = OpcodeAt(OpcodeOf(control));
  if (!op || std::ranges::find(kQuestionOpcodes, KindOf(*op)) == std::end(kQuestionOpcodes)) return 0;
  return ReadAt<UINT16>(*op, kIfrQuestionIdOffset).value_or(0);
}

}  // namespace

EFI_STATUS FindControlIndexById(UINT32 pageIndex, EFI_QUESTION_ID questionId, UINT32* index) {
  if (index == nullptr) return EFI_INVALID_PARAMETER;
  ControlRecord* control = nullptr;
  for (UINT32 i = 0; !EFI_ERROR(FindPageControl(pageIndex, i, &control)); ++i) {
    if (QuestionIdOf(*control) == questionId) {
      *index = i;
      return EFI_SUCCESS;
    }
  }
  return EFI_NOT_FOUND;
}

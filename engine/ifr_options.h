// The options of a choice question: what the front end lists for a
// ONE_OF, an ORDERED_LIST or a CHECKBOX.
#pragma once

#include "engine/ifr_records.h"

// The option arrays that GetOptionList fills; the caller owns them and
// passes them back in on the next call, which frees them first.
struct OptionList {
  EFI_HII_HANDLE handle = nullptr;  // where the option strings live
  EFI_STRING_ID* strings = nullptr;
  UINT64* values = nullptr;
  UINTN count = 0;
  UINT8 interactive = 0;
  EFI_QUESTION_ID questionId = 0;
};

inline constexpr EFI_STRING_ID kEngineDisabledString = 0x0006;
inline constexpr EFI_STRING_ID kEngineEnabledString = 0x0005;

EFI_STATUS GetOptionList(const ControlRecord& control, OptionList& list);
// Appends the ONE_OF_OPTIONs of the question's scope that no true
// suppress-if leaves out; the arrays grow by ten entries.
EFI_STATUS CollectOptions(const ControlRecord& control, OptionList& list, UINTN& capacity);
// The value type (0 UINT8, 1 UINT16, 2 UINT32, 3 UINT64) and width of the
// first option shown; nothing is written when there is none.
void GetFirstOptionType(const ControlRecord& control, UINT8* type, UINT8* width);
// The bytes that a question stores: an ordered list MaxContainers values of
// its first option's width, any other question its opcode's width.
UINTN GetQuestionValueWidth(const ControlRecord& control);
// Frees the arrays of a list.
void FreeOptionList(OptionList& list);

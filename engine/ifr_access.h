// Readers of a question's opcode: its string ids, limits, storage offset and
// width. Every reader checks the opcode's length against the field it reads
// and gives 0 for a NULL opcode, an opcode of another kind, or one that is
// too short or lies in no known forms package.
#pragma once

#include <optional>

#include "engine/ifr.h"
#include "platform/bytes.h"

// The bytes of the opcode at an address, bounded by its own length and by
// the package that holds it.
std::optional<ByteSpan> OpcodeAt(const UINT8* opcode);

EFI_STRING_ID GetHelpStringId(const UINT8* opcode);
EFI_STRING_ID GetPromptStringId(const UINT8* opcode);
EFI_STRING_ID GetTitleStringId(const UINT8* opcode);
UINT64 GetQuestionMinimum(const UINT8* opcode);
UINT64 GetQuestionMaximum(const UINT8* opcode);
UINT64 GetQuestionStep(const UINT8* opcode);
UINT16 GetQuestionWidth(const UINT8* opcode);
UINT16 GetQuestionVarOffset(const UINT8* opcode);
UINT16 GetControlValueWidth(const ControlRecord& control);

// True for variables read and written as UEFI variables; all others go
// through HII configuration routing.
bool IsNvramVariable(UINT32 variableIndex, const VariableRecord& record);

// A condition opcode's length together with the opcode behind it and that
// opcode's whole scope; 0 for anything that is not a condition.
UINTN ConditionLength(const UINT8* opcode);

// The page whose name/value stores GetQuestionVarOffset consults.
extern constinit UINT32 QuestionContextPage;

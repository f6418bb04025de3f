// Shared by the evaluator's files: one evaluation's context and the opcode
// groups that the dispatcher hands out.
#pragma once

#include "engine/expression.h"
#include "engine/expression_stack.h"
#include "engine/ifr_walk.h"
#include "platform/bytes.h"

struct Evaluation {
  const ControlRecord& control;
  UINTN ruleDepth;

  EFI_HII_HANDLE Handle() const { return reinterpret_cast<EFI_HII_HANDLE>(control.HiiHandle); }
  UINT32 Page() const { return control.PageIndex; }
};

EFI_STATUS EvaluateAtDepth(const ControlRecord& control, EFI_HII_VALUE& result, UINTN& consumed, UINTN ruleDepth);

// Each returns the opcode's status; on success its one result is pushed.
EFI_STATUS ApplyConstant(ByteSpan op);
EFI_STATUS ApplyLogic(const Evaluation& e, ByteSpan op);
EFI_STATUS ApplyArithmetic(ByteSpan op);
EFI_STATUS ApplyQuestion(const Evaluation& e, ByteSpan op);
EFI_STATUS ApplyString(const Evaluation& e, ByteSpan op);

// Pops a value of an arithmetic type (numbers, BOOLEAN, TIME, DATE).
EFI_STATUS PopArithmetic(EFI_HII_VALUE& value);
// Pops a number (types 0-3) that fits a UINT16 id; EFI_NOT_FOUND otherwise.
EFI_STATUS PopIdNumber(UINT16& id);

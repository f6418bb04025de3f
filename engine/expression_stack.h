// The evaluator's two stacks of EFI_HII_VALUE entries: the value stack and
// the opcode-scope stack (the opcode in the first value byte, type UINT8), which the
// form-set parser shares. Both are allocated on the first push, grow by 100
// entries and never shrink; ReleaseExpressionStacks gives them back when the
// engine shuts down.
#pragma once

#include "engine/hii_value.h"

struct ExpressionStack {
  EFI_HII_VALUE* base;
  EFI_HII_VALUE* top;
  EFI_HII_VALUE* end;

  UINTN Depth() const { return static_cast<UINTN>(top - base); }
  // Drops the entries above a depth that an earlier Depth() reported.
  void TruncateTo(UINTN depth) {
    if (depth < Depth()) top = base + depth;
  }
};

inline constexpr UINTN kExpressionStackStep = 100;

extern constinit ExpressionStack ValueStack;
extern constinit ExpressionStack OpcodeScopeStack;

EFI_STATUS GrowExpressionStack(ExpressionStack& stack);
EFI_STATUS PushExpressionValue(const EFI_HII_VALUE& value);
// EFI_ACCESS_DENIED on an empty stack, `value` untouched.
EFI_STATUS PopExpressionValue(EFI_HII_VALUE& value);
EFI_STATUS PushOpcodeScope(UINT8 opcode);
// EFI_ACCESS_DENIED and opcode 0 on an empty stack.
EFI_STATUS PopOpcodeScope(UINT8& opcode);
void ReleaseExpressionStacks();

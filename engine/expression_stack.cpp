#include "engine/expression_stack.h"

#include "platform/owned.h"

constinit ExpressionStack ValueStack{};
constinit ExpressionStack OpcodeScopeStack{};

EFI_STATUS GrowExpressionStack(ExpressionStack& stack) {
  const UINTN used = stack.Depth();
  auto grown = AllocateZeroed<EFI_HII_VALUE>(used + kExpressionStackStep);
  if (!grown) return EFI_OUT_OF_RESOURCES;
  if (used != 0) __builtin_memcpy(grown.Get(), stack.base, used * sizeof(EFI_HII_VALUE));
  FreePoolBlock(stack.base);
  stack.base = grown.Release();
  stack.top = stack.base + used;
  stack.end = stack.base + used + kExpressionStackStep;
  return EFI_SUCCESS;
}

static EFI_STATUS Push(ExpressionStack& stack, const EFI_HII_VALUE& value) {
  if (stack.top == stack.end) {
    if (EFI_STATUS status = GrowExpressionStack(stack); EFI_ERROR(status)) return status;
  }
  *stack.top++ = value;
  return EFI_SUCCESS;
}

static EFI_STATUS Pop(ExpressionStack& stack, EFI_HII_VALUE& value) {
  if (stack.top == stack.base) return EFI_ACCESS_DENIED;
  value = *--stack.top;
  return EFI_SUCCESS;
}

EFI_STATUS PushExpressionValue(const EFI_HII_VALUE& value) { return Push(ValueStack, value); }

EFI_STATUS PopExpressionValue(EFI_HII_VALUE& value) { return Pop(ValueStack, value); }

EFI_STATUS PushOpcodeScope(UINT8 opcode) { return Push(OpcodeScopeStack, MakeHiiValue(HiiValueType::Uint8, opcode)); }

EFI_STATUS PopOpcodeScope(UINT8& opcode) {
  EFI_HII_VALUE entry;
  opcode = 0;
  EFI_STATUS status = Pop(OpcodeScopeStack, entry);
  if (!EFI_ERROR(status)) opcode = entry.Value[0];
  return status;
}

static void Release(ExpressionStack& stack) {
  FreePoolBlock(stack.base);
  stack = {};
}

void ReleaseExpressionStacks() {
  Release(ValueStack);
  Release(OpcodeScopeStack);
}

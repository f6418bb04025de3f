// The evaluator's string operators. Each pops its own operands and gives
// its result in `out`; result texts become new strings of the package list.
// A string id that names no string gives EFI_NOT_FOUND, an operand of the
// wrong type EFI_UNSUPPORTED.
#pragma once

#include "engine/hii_value.h"

EFI_STATUS ExprToString(EFI_HII_HANDLE handle, UINT8 format, EFI_HII_VALUE& out);
EFI_STATUS ExprToUint(EFI_HII_HANDLE handle, EFI_HII_VALUE& out);
EFI_STATUS ExprCatenate(EFI_HII_HANDLE handle, EFI_HII_VALUE& out);
EFI_STATUS ExprMatch(EFI_HII_HANDLE handle, EFI_HII_VALUE& out);
EFI_STATUS ExprFind(EFI_HII_HANDLE handle, UINT8 format, EFI_HII_VALUE& out);
EFI_STATUS ExprMid(EFI_HII_HANDLE handle, EFI_HII_VALUE& out);
EFI_STATUS ExprToken(EFI_HII_HANDLE handle, EFI_HII_VALUE& out);
EFI_STATUS ExprSpan(EFI_HII_HANDLE handle, UINT8 flags, EFI_HII_VALUE& out);

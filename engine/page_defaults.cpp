// A page's defaults of one default store, as a reset button asks for them:
// declared values from the controls' records, and DEFAULT expressions
// evaluated against the current values.
#include "engine/expression.h"
#include "engine/form_parse_internal.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_walk.h"
#include "engine/setup_actions.h"
#include "engine/variables.h"

namespace {

// Expression defaults of this store also become standard defaults.
constexpr EFI_DEFAULT_ID kExpressionIntoStandardStore = 1;
constexpr UINT8 kDefaultStoreIdMask = 0xFF;
constexpr UINTN kEntryIdBytes = sizeof(UINT16);

// Manufacturing and standard values, then DefaultCount entries {id, value}.
const UINT8* DefaultEntryAt(const ControlRecord& control, UINTN i) {
  const auto* values = reinterpret_cast<const UINT8*>(&control + 1);
  return values + 2 * control.DefaultWidth + i * (kEntryIdBytes + control.DefaultWidth);
}

// The first DEFAULT inside the question's scope, with the rest of the
// package behind it.
std::optional<ByteSpan> FirstDefault(const ControlRecord& control) {
  ByteSpan bytes = PackageBytesFrom(OpcodeOf(control));
  const auto scope = LengthWithScope(bytes);
  if (!scope) return std::nullopt;
  for (UINTN offset = 0; offset < *scope;) {
    const auto op = FrontOpcode(bytes.subspan(offset));
    if (!op) return std::nullopt;
    if (KindOf(*op) == IfrOpcode::Default) return bytes.subspan(offset);
    offset += op->size();
  }
  return std::nullopt;
}

EFI_STATUS WriteDefault(const ControlRecord& control, const UINT8* value, UINTN width) {
  return SetVariableBytes(control.VariableIndex, GetQuestionVarOffset(OpcodeOf(control)), width, value);
}

}  // namespace

UINT16 EvaluateDefaultExpression(const ControlRecord& control, UINT8* value) {
  const auto from = FirstDefault(control);
  if (!from) return 0;
  const auto head = FrontOpcode(*from);
  const auto scope = LengthWithScope(*from);
  if (!head || !scope || !HasScope(*head)) return 0;
  ControlRecord temporary{};
  temporary.HiiHandle = control.HiiHandle;
  temporary.PageIndex = control.PageIndex;
  temporary.QuestionId = control.QuestionId;
  temporary.Condition = AddressOf(from->data() + sizeof(IfrDefault));
  temporary.Opcode = AddressOf(from->data() + *scope);
  EFI_HII_VALUE result{};
  UINTN consumed = 0;
  if (EFI_ERROR(EvaluateExpression(temporary, result, consumed))) return 0;
  const UINT16 questionWidth = GetControlValueWidth(control);
  UINT16 width = questionWidth;
  ReadIfrDefaultValue(static_cast<UINT8>(result.Type), ByteSpan(result.Value, sizeof(result.Value)), width, value,
                      from->subspan(*scope));
  // Arithmetic gives 64-bit results: a wider value than the question's
  // would overwrite the bytes behind it. Numbers are little-endian, so the
  // question's width keeps the value.
  if (questionWidth != 0 && width > questionWidth) width = questionWidth;
  return width < kMaximumDefaultWidth ? width : static_cast<UINT16>(kMaximumDefaultWidth);
}

EFI_STATUS LoadPageDefaults(const ControlRecord& given, EFI_DEFAULT_ID store) {
  PageRecord* record = nullptr;
  if (EFI_ERROR(FindPage(given.PageIndex, &record)) || record->HiiHandle == 0) return EFI_UNSUPPORTED;
  EFI_STATUS status = EFI_SUCCESS;
  ControlRecord* control = nullptr;
  for (UINT32 i = 0; !EFI_ERROR(FindPageControl(given.PageIndex, i, &control)); ++i) {
    for (UINTN e = 0; e < control->DefaultCount; ++e) {
      const UINT8* entry = DefaultEntryAt(*control, e);
      if ((entry[0] & kDefaultStoreIdMask) != (store & kDefaultStoreIdMask)) continue;
      status = WriteDefault(*control, entry + kEntryIdBytes, control->DefaultWidth);
    }
    if ((control->Flags & kControlDefaultByExpression) == 0) continue;
    UINT8 value[kMaximumDefaultWidth] = {};
    const UINT16 width = EvaluateDefaultExpression(*control, value);
    if (width == 0) continue;
    status = WriteDefault(*control, value, width);
    if (store == kExpressionIntoStandardStore) {
      IgnoreStatus(CopyCacheBytes(true, StandardDefaultsCache, control->VariableIndex,
                                  GetQuestionVarOffset(OpcodeOf(*control)), width, value));
    }
  }
  return status;
}

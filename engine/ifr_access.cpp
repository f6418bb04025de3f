#include "engine/ifr_access.h"

#include "engine/forms_sources.h"
#include "engine/ifr_walk.h"

constinit UINT32 QuestionContextPage = 0;

std::optional<ByteSpan> OpcodeAt(const UINT8* opcode) { return FrontOpcode(PackageBytesFrom(opcode)); }

namespace {

using enum IfrOpcode;

template <typename T>
T FieldOr0(ByteSpan op, UINTN offset) {
  return ReadAt<T>(op, offset).value_or(T{0});
}

bool IsOneOf(IfrOpcode kind, std::initializer_list<IfrOpcode> kinds) {
  for (IfrOpcode k : kinds) {
    if (k == kind) return true;
  }
  return false;
}

// Questions whose Help is read; TEXT has a help string but no prompt here.
constexpr std::initializer_list<IfrOpcode> kHelpOpcodes = {
    Text, OneOf, CheckBox, Numeric, Password, Action, ResetButton, Ref, Date, Time, String, OrderedList};
constexpr std::initializer_list<IfrOpcode> kStoredOpcodes = {
    OneOf, CheckBox, Numeric, Password, Action, ResetButton, Ref, Date, Time, String, OrderedList};

UINT8 NumericSize(ByteSpan op) { return FieldOr0<UINT8>(op, kIfrQuestionEnd) & kNumericSizeMask; }

// Offsets of minimum, maximum and step by numeric size.
struct NumericLayout {
  UINTN min, max, step;
};
constexpr NumericLayout kNumericLayouts[] = {{14, 15, 16}, {14, 16, 18}, {14, 18, 22}, {14, 22, 30}};

UINT64 NumericField(ByteSpan op, UINTN offset) {
  switch (NumericSize(op)) {
    case 0:
      return FieldOr0<UINT8>(op, offset);
    case 1:
      return FieldOr0<UINT16>(op, offset);
    case 2:
      return FieldOr0<UINT32>(op, offset);
    default:
      return FieldOr0<UINT64>(op, offset);
  }
}

bool IsNameValueQuestion(ByteSpan op) {
  if (Forms.variableRecord == nullptr) return false;
  PageRecord* page = nullptr;
  if (EFI_ERROR(FindPage(QuestionContextPage, &page))) return false;
  const UINT16 varStoreId = FieldOr0<UINT16>(op, kIfrVarStoreIdOffset);
  for (UINT32 index = 0;; ++index) {
    const VariableRecord* record = Forms.variableRecord(index);
    if (record == nullptr) return false;
    if ((record->StoreFlags & kVariableNameValue) != 0 && record->VarStoreId == varStoreId &&
        record->HiiHandle == page->HiiHandle) {
      return true;
    }
  }
}

bool IsCondition(IfrOpcode kind) {
  return IsOneOf(kind, {SuppressIf, NoSubmitIf, InconsistentIf, GrayOutIf, DisableIf});
}

}  // namespace

EFI_STRING_ID GetHelpStringId(const UINT8* opcode) {
  auto op = OpcodeAt(opcode);
  if (!op || !IsOneOf(KindOf(*op), kHelpOpcodes)) return 0;
  return FieldOr0<UINT16>(*op, kIfrHelpOffset);
}

EFI_STRING_ID GetPromptStringId(const UINT8* opcode) {
  auto op = OpcodeAt(opcode);
  if (!op || KindOf(*op) == Text || !IsOneOf(KindOf(*op), kHelpOpcodes)) return 0;
  return FieldOr0<UINT16>(*op, kIfrPromptOffset);
}

EFI_STRING_ID GetTitleStringId(const UINT8* opcode) {
  auto op = OpcodeAt(opcode);
  if (!op) return 0;
  switch (KindOf(*op)) {
    case Form:
      return FieldOr0<UINT16>(*op, offsetof(IfrForm, FormTitle));
    case Subtitle:
      return FieldOr0<UINT16>(*op, kIfrPromptOffset);
    case FormSet:
      return FieldOr0<UINT16>(*op, offsetof(IfrFormSet, FormSetTitle));
    default:
      return 0;
  }
}

UINT64 GetQuestionMinimum(const UINT8* opcode) {
  auto op = OpcodeAt(opcode);
  if (!op) return 0;
  switch (KindOf(*op)) {
    case Numeric:
      return NumericField(*op, kNumericLayouts[NumericSize(*op)].min);
    case Password:
      return FieldOr0<UINT16>(*op, offsetof(IfrPassword, MinSize));
    case String:
      return FieldOr0<UINT8>(*op, offsetof(IfrString, MinSize));
    default:
      return 0;
  }
}

UINT64 GetQuestionMaximum(const UINT8* opcode) {
  auto op = OpcodeAt(opcode);
  if (!op) return 0;
  switch (KindOf(*op)) {
    case Numeric:
      return NumericField(*op, kNumericLayouts[NumericSize(*op)].max);
    case Password:
      return FieldOr0<UINT16>(*op, offsetof(IfrPassword, MaxSize));
    case String:
      return FieldOr0<UINT8>(*op, offsetof(IfrString, MaxSize));
    default:
      return 0;
  }
}

UINT64 GetQuestionStep(const UINT8* opcode) {
  auto op = OpcodeAt(opcode);
  if (!op || KindOf(*op) != Numeric) return 0;
  return NumericField(*op, kNumericLayouts[NumericSize(*op)].step);
}

UINT16 GetQuestionWidth(const UINT8* opcode) {
  auto op = OpcodeAt(opcode);
  if (!op) return 0;
  switch (KindOf(*op)) {
    case OneOf:
    case Numeric:
      return static_cast<UINT16>(1u << NumericSize(*op));
    case CheckBox:
      return 1;
    case Password:
      return static_cast<UINT16>(2 * FieldOr0<UINT16>(*op, offsetof(IfrPassword, MaxSize)));
    case String:
      return static_cast<UINT16>(2 * FieldOr0<UINT8>(*op, offsetof(IfrString, MaxSize)));
    case Date:
      return 4;
    case Time:
      return 3;
    default:
      return 0;
  }
}

UINT16 GetQuestionVarOffset(const UINT8* opcode) {
  auto op = OpcodeAt(opcode);
  if (!op || !IsOneOf(KindOf(*op), kStoredOpcodes)) return 0;
  // A name/value store has names, not offsets.
  if (IsNameValueQuestion(*op)) return 0;
  return FieldOr0<UINT16>(*op, kIfrVarStoreInfoOffset);
}

UINT16 GetControlValueWidth(const ControlRecord& control) {
  switch (TypeOf(control)) {
    case ControlType::Text:
      return 2;
    case ControlType::Date:
      return 4;
    case ControlType::Time:
      return 3;
    case ControlType::OneOf:
    case ControlType::CheckBox:
    case ControlType::Numeric:
    case ControlType::Password:
    case ControlType::String:
      return GetQuestionWidth(OpcodeOf(control));
    case ControlType::OrderedList: {
      auto op = OpcodeAt(OpcodeOf(control));
      return op ? FieldOr0<UINT8>(*op, offsetof(IfrOrderedList, MaxContainers)) : 0;
    }
    default:
      return 0;
  }
}

bool IsNvramVariable(UINT32 index, const VariableRecord& record) {
  if ((record.StoreFlags & kVariableUefi) != 0) return true;
  return (index >= 1 && index <= 15) || (index >= 22 && index <= 25) || (index >= 47 && index <= 54);
}

UINTN ConditionLength(const UINT8* opcode) {
  ByteSpan bytes = PackageBytesFrom(opcode);
  auto op = FrontOpcode(bytes);
  if (!op || !IsCondition(KindOf(*op))) return 0;
  auto next = LengthWithScope(bytes.subspan(op->size()));
  return next ? op->size() + *next : 0;
}

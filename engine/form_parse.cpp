// One form of a form set becomes the controls of a page.
#include "engine/form_parse_internal.h"
#include "engine/forms_sources.h"
#include "engine/ifr_conditions.h"
#include "engine/parse_tables.h"
#include "engine/refresh_events.h"

namespace {

using enum IfrOpcode;

constexpr UINTN kMaximumDefaultEntries = 0xFF;

bool IsCondition(IfrOpcode kind) {
  return kind == SuppressIf || kind == GrayOutIf || kind == DisableIf || kind == NoSubmitIf || kind == InconsistentIf;
}

std::optional<ControlType> RecordTypeOf(IfrOpcode kind, bool checkPass) {
  switch (kind) {
    case Subtitle:
      return ControlType::Subtitle;
    case Text:
      return ControlType::Text;
    case OneOf:
      return ControlType::OneOf;
    case CheckBox:
      return ControlType::CheckBox;
    case Numeric:
      return ControlType::Numeric;
    case Password:
      return ControlType::Password;
    case Locked:
    case ModalTag:
      return ControlType::Locked;
    case Action:
      return ControlType::Action;
    case ResetButton:
      return ControlType::ResetButton;
    case Ref:
      return ControlType::Link;
    case Rule:
      return ControlType::Rule;
    case Date:
      return ControlType::Date;
    case Time:
      return ControlType::Time;
    case String:
      return ControlType::String;
    case OrderedList:
      return ControlType::OrderedList;
    case InconsistentIf:
      return checkPass ? std::optional(ControlType::InconsistentCheck) : std::nullopt;
    case NoSubmitIf:
      return checkPass ? std::optional(ControlType::NoSubmitCheck) : std::nullopt;
    default:
      return std::nullopt;
  }
}

bool IsQuestionOpcode(IfrOpcode kind) {
  switch (kind) {
    case OneOf:
    case CheckBox:
    case Numeric:
    case Password:
    case Action:
    case Ref:
    case Date:
    case Time:
    case String:
    case OrderedList:
      return true;
    default:
      return false;
  }
}

// Where a record finds its prompt and help.
void ReadStrings(ByteSpan op, ControlRecord& c) {
  const IfrOpcode kind = KindOf(op);
  const bool question = IsQuestionOpcode(kind) || kind == ResetButton;
  if (question || kind == Subtitle || kind == Text) c.PromptStringId = Field<UINT16>(op, kIfrPromptOffset);
  if (question || kind == Text) c.HelpStringId = Field<UINT16>(op, kIfrHelpOffset);
  if (IsQuestionOpcode(kind)) c.QuestionId = Field<UINT16>(op, kIfrQuestionIdOffset);
  if (kind == Rule) c.QuestionId = Field<UINT8>(op, offsetof(IfrRule, RuleId));
}

// The opcode together with its scope, as far as the package holds it.
ByteSpan ScopeOf(ByteSpan rest) {
  auto length = LengthWithScope(rest);
  return length ? rest.first(*length) : *FrontOpcode(rest);
}

bool HoldsMapOpcode(ByteSpan scope) {
  for (UINTN offset = 0; offset < scope.size();) {
    auto op = FrontOpcode(scope.subspan(offset));
    if (!op) return false;
    const IfrOpcode kind = KindOf(*op);
    if (kind == Map || kind == Read || kind == Write) return true;
    offset += op->size();
  }
  return false;
}

UINT16 OpcodesInScope(ByteSpan scope) {
  UINT16 count = 0;
  for (UINTN offset = FrontOpcode(scope)->size(); offset < scope.size(); ++count) {
    offset += FrontOpcode(scope.subspan(offset))->size();
  }
  return count;
}

// A SUBTITLE with statements in its scope groups them; they are parsed.
bool StepsOver(ByteSpan op, ByteSpan scope) {
  if (!HasScope(op) || IsCondition(KindOf(op))) return false;
  if (KindOf(op) == Subtitle) return scope.size() == op.size() + sizeof(IfrOpHeader);
  return true;
}

struct FormWalk {
  FormSetParse& fs;
  GrowBuffer& page;
  bool checkPass;
  const UINT8* condition = nullptr;  // outermost open condition on the form
  GrowBuffer scopes{64, 64};         // per open scope: 1 when it is a condition
  bool failed = false;
};

void FillDefaults(UINT8* record, UINTN width, const QuestionScan& scan, UINTN count) {
  const UINTN copied = width < kMaximumDefaultWidth ? width : kMaximumDefaultWidth;
  UINT8* at = record + sizeof(ControlRecord);
  __builtin_memcpy(at, scan.manufacturing, copied);
  __builtin_memcpy(at + width, scan.standard, copied);
  at += 2 * width;
  for (UINTN i = 0; i < count; ++i, at += 2 + width) {
    const DefaultEntry& e = scan.Entry(i);
    __builtin_memcpy(at, &e.id, sizeof(e.id));
    const UINTN present = e.width < copied ? e.width : copied;
    __builtin_memcpy(at + 2, e.value, present);
  }
}

// Builds, registers and appends the record of one opcode.
EFI_STATUS RecordControl(FormWalk& w, ByteSpan op, ByteSpan scope, ControlType type) {
  FormSetParse& fs = w.fs;
  const UINT8* condition = (fs.formSetCondition != nullptr && !w.checkPass) ? fs.formSetCondition : w.condition;
  if (type == ControlType::InconsistentCheck || type == ControlType::NoSubmitCheck) condition = w.condition;
  QuestionScan scan;
  UINTN count = ScanQuestionScope(fs, scope, condition, w.checkPass, scan);
  if (count > kMaximumDefaultEntries) count = kMaximumDefaultEntries;
  const UINTN width = scan.width;
  const UINTN size = ControlRecordSize(width, count);
  PoolPtr<UINT8> block = AllocateZeroed<UINT8>(size);
  if (!block) return EFI_OUT_OF_RESOURCES;
  auto& c = *reinterpret_cast<ControlRecord*>(block.Get());
  c.HiiHandle = fs.HandleValue();
  c.VariableIndex = scan.variableIndex;
  c.DevicePathStringId = scan.devicePath;
  c.DefaultCount = static_cast<UINT8>(count);
  c.Type = static_cast<UINT16>(type);
  c.PageIndex = fs.pageIndex;
  c.DestinationPage = kNoDestinationPage;
  c.Flags = kControlParsed | scan.flags | (fs.locked ? kControlReadOnly : 0);
  c.NestedOpcodeCount = fs.nested;
  c.StatementOrdinal = ++fs.ordinal;
  c.StorageWidth = static_cast<UINT16>(width);
  c.DefaultWidth = static_cast<UINT16>(width);
  ReadStrings(op, c);
  if (!IsCheckRecord(c)) c.Opcode = AddressOf(op.data());
  c.Condition = AddressOf(type == ControlType::Rule ? op.data() + sizeof(IfrRule) : condition);
  if (KindOf(op) == Ref && op.size() >= sizeof(IfrRef)) {
    c.DestinationPage = GetPageOfFormId(fs, Field<UINT16>(op, offsetof(IfrRef, FormId)));
  }
  if (KindOf(op) == Ref && op.size() > sizeof(IfrRef) + 1)
    c.TargetQuestionId = Field<UINT16>(op, offsetof(IfrRef2, QuestionId));
  if (IsListTemplateCondition(condition, fs.ifr)) c.ListKey = ++fs.listTemplates;
  if ((fs.pageFlags & kPageStandardMap) && HasScope(op) && HoldsMapOpcode(scope)) c.Flags |= kControlStandardMap;
  FillDefaults(block.Get(), width, scan, count);
  if (type == ControlType::CheckBox && HoldsSwitchMarker(scope))
    c.Type = static_cast<UINT16>(ControlType::MarkedCheckBox);
  if (c.Flags & kControlRefreshByEvent) {
    if (EFI_STATUS status = RegisterRefreshEvent(c, scan.refreshGroup); EFI_ERROR(status)) return status;
  }
  UINT32 offset = 0;
  if (EFI_STATUS status = AppendControlRecord(c, size, &offset); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = AppendPageEntry(w.page, *PageUnderConstruction(w.page), offset); EFI_ERROR(status)) {
    return status;
  }
  if (type == ControlType::Locked && KindOf(op) == Locked) fs.locked = true;
  if (KindOf(op) == ModalTag) PageUnderConstruction(w.page)->Flags |= kPageModal;
  // Each pass records the checks of both kinds, inconsistent-if first.
  if (scan.wantsInconsistentPass) ParseForm(fs, scope.subspan(op.size()), w.page, true);
  if (scan.wantsNoSubmitPass) ParseForm(fs, scope.subspan(op.size()), w.page, true);
  return EFI_SUCCESS;
}

// Opens a scope; a condition becomes the form's condition when none is open.
bool OpenScope(FormWalk& w, ByteSpan op) {
  const UINT8 isCondition = IsCondition(KindOf(op)) ? 1 : 0;
  if (isCondition && w.condition == nullptr) w.condition = op.data();
  return w.scopes.Append(&isCondition, 1).has_value();
}

// Closes a scope; true when it was the last one.
bool CloseScope(FormWalk& w) {
  const UINTN depth = w.scopes.Used();
  const bool wasCondition = w.scopes.Data()[depth - 1] != 0;
  IgnoreStatus(w.scopes.SetUsed(depth - 1));
  if (wasCondition) {
    bool anyOpen = false;
    for (UINTN i = 0; i + 1 < depth; ++i) anyOpen |= w.scopes.Data()[i] != 0;
    if (!anyOpen) w.condition = nullptr;
  }
  return depth == 1;
}

}  // namespace

UINTN ParseForm(FormSetParse& fs, ByteSpan bytes, GrowBuffer& page, bool checkPass) {
  FormWalk w{fs, page, checkPass};
  if (EFI_ERROR(w.scopes.Reserve(1))) return bytes.size();
  for (UINTN offset = 0; offset < bytes.size();) {
    ByteSpan rest = bytes.subspan(offset);
    auto op = FrontOpcode(rest);
    if (!op) return bytes.size();
    const IfrOpcode kind = KindOf(*op);
    if (kind == End) {
      offset += op->size();
      // The END of a check pass's question, or of the FORM itself.
      if (w.scopes.Used() == 0 || (CloseScope(w) && !checkPass)) return offset;
      continue;
    }
    if (kind == VarStore || kind == VarStoreNameValue || kind == VarStoreEfi) {
      if (EFI_ERROR(BindVarStoreOpcode(fs, *op))) return bytes.size();
    }
    ByteSpan scope = HasScope(*op) ? ScopeOf(rest) : *op;
    // A check record names the check itself as its condition.
    const bool condition = IsCondition(kind) && HasScope(*op);
    if (condition && !OpenScope(w, *op)) return bytes.size();
    if (auto type = RecordTypeOf(kind, checkPass)) {
      if (EFI_ERROR(RecordControl(w, *op, scope, *type))) return bytes.size();
      if (StepsOver(*op, scope)) {
        fs.nested = static_cast<UINT16>(fs.nested + OpcodesInScope(scope));
        offset += scope.size();
        continue;
      }
    }
    if (HasScope(*op) && !condition && !OpenScope(w, *op)) return bytes.size();
    offset += op->size();
  }
  return bytes.size();
}

bool HoldsSwitchMarker(ByteSpan scope) {
  for (UINTN offset = 0; offset < scope.size();) {
    auto op = FrontOpcode(scope.subspan(offset));
    if (!op) return false;
    if (KindOf(*op) == Guid && Field<EFI_GUID>(*op, offsetof(IfrGuid, Guid)) == kSwitchCheckBoxGuid) return true;
    offset += op->size();
  }
  return false;
}

ControlType ControlTypeOfCheckbox(const ControlRecord& control) {
  ByteSpan bytes = PackageBytesFrom(OpcodeOf(control));
  auto op = FrontOpcode(bytes);
  if (!op || !HasScope(*op)) return ControlType::CheckBox;
  return HoldsSwitchMarker(ScopeOf(bytes)) ? ControlType::MarkedCheckBox : ControlType::CheckBox;
}

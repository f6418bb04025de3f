// Opcodes of the evaluator that read questions and rules.
#include "engine/expression_internal.h"
#include "engine/forms_sources.h"
#include "engine/ifr_walk.h"

namespace {

using enum IfrOpcode;

// The question work value: UINT64 0 until the cache fills its bytes.
std::expected<EFI_HII_VALUE, EFI_STATUS> QuestionValue(EFI_QUESTION_ID id, UINT32 page) {
  EFI_HII_VALUE v = MakeHiiValue(HiiValueType::Uint64);
  if (EFI_STATUS status = GetQuestionValue(id, page, v); EFI_ERROR(status)) return std::unexpected(status);
  return v;
}

EFI_STATUS PushQuestion(EFI_QUESTION_ID id, UINT32 page) {
  auto v = QuestionValue(id, page);
  if (!v) return v.error();
  return PushExpressionValue(*v);
}

EFI_STATUS ApplyEqIdVal(const Evaluation& e, ByteSpan op) {
  auto v = QuestionValue(*ReadAt<UINT16>(op, 2), e.Page());
  if (!v) return v.error();
  auto c = CompareHiiValues(*v, MakeHiiValue(HiiValueType::Uint64, *ReadAt<UINT16>(op, 4)), e.Handle());
  if (!c) return c.error();
  return PushExpressionValue(MakeBoolean(*c == 0));
}

EFI_STATUS ApplyEqIdId(const Evaluation& e, ByteSpan op) {
  auto first = QuestionValue(*ReadAt<UINT16>(op, 2), e.Page());
  if (!first) return first.error();
  auto second = QuestionValue(*ReadAt<UINT16>(op, 4), e.Page());
  if (!second) return second.error();
  auto c = CompareHiiValues(*first, *second, e.Handle());
  if (!c) return c.error();
  return PushExpressionValue(MakeBoolean(*c == 0));
}

EFI_STATUS ApplyEqIdValList(const Evaluation& e, ByteSpan op) {
  const UINT16 count = *ReadAt<UINT16>(op, offsetof(IfrEqIdValList, ListLength));
  if (op.size() < sizeof(IfrEqIdValList) + 2 * UINTN{count}) return EFI_INVALID_PARAMETER;
  auto v = QuestionValue(*ReadAt<UINT16>(op, 2), e.Page());
  if (!v) return v.error();
  const UINT16 low = static_cast<UINT16>(NumberOf(*v));
  bool found = false;
  for (UINTN i = 0; i < count && !found; ++i) found = *ReadAt<UINT16>(op, sizeof(IfrEqIdValList) + 2 * i) == low;
  return PushExpressionValue(MakeBoolean(found));
}

// The control that stands for a rule: the first on the page with its id.
// A RULE record's condition is the rule's expression; evaluating from the
// RULE opcode itself keeps the expression bounded by the rule's END.
EFI_STATUS ApplyRuleRef(const Evaluation& e, ByteSpan op) {
  const UINT8 ruleId = op[2];
  ControlRecord* c = nullptr;
  for (UINT32 i = 0; !EFI_ERROR(FindPageControl(e.Page(), i, &c)); ++i) {
    if (c->QuestionId != ruleId) continue;
    ControlRecord rule = *c;
    if (TypeOf(rule) == ControlType::Rule && OpcodeOf(rule) != nullptr) rule.Condition = rule.Opcode;
    EFI_HII_VALUE result;
    UINTN consumed = 0;
    EFI_STATUS status = EvaluateAtDepth(rule, result, consumed, e.ruleDepth + 1);
    if (EFI_ERROR(status)) return status;
    return PushExpressionValue(result);
  }
  return EFI_NOT_FOUND;
}

bool IsZeroGuid(const EFI_GUID& g) { return g == EFI_GUID{}; }

bool SameText(const CHAR16* a, const CHAR16* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

// Where a device path sends QUESTION_REF3: one matching top-level page, no
// match (the control's own page), or no answer (several matches or a
// missing string), which leaves the value undefined.
struct PathTarget {
  bool undefined = false;
  std::optional<UINT32> page;
};

PathTarget PageOfDevicePath(const Evaluation& e, EFI_STRING_ID pathId) {
  PoolPtr<CHAR16> wanted = ReadString(e.Handle(), pathId);
  if (!wanted) return {.undefined = true, .page = std::nullopt};
  PathTarget target;
  PageRecord* page = nullptr;
  for (UINT32 p = 0; !EFI_ERROR(FindPage(p, &page)); ++p) {
    if (page->HiiHandle == 0 || page->ParentPageIndex != 0 || Forms.pageDevicePathText == nullptr) continue;
    PoolPtr<CHAR16> text(Forms.pageDevicePathText(p));
    if (!text || !SameText(text.Get(), wanted.Get())) continue;
    if (target.page) return {.undefined = true, .page = std::nullopt};
    target.page = p;
  }
  return target;
}

EFI_STATUS ApplyQuestionRef3(const Evaluation& e, ByteSpan op) {
  UINT16 questionId = 0;
  if (EFI_STATUS status = PopIdNumber(questionId); EFI_ERROR(status)) return status;
  UINT32 page = e.Page();
  auto guid = ReadAt<EFI_GUID>(op, offsetof(IfrQuestionRef3, Guid));
  auto path = ReadAt<UINT16>(op, offsetof(IfrQuestionRef3, DevicePath));
  UINT32 guidPage = 0;
  if (guid && !IsZeroGuid(*guid) && !EFI_ERROR(FindPageOfFormSetGuid(*guid, guidPage))) {
    page = guidPage;
  } else if (path && *path != 0) {
    PathTarget target = PageOfDevicePath(e, *path);
    if (target.undefined) return PushExpressionValue(MakeHiiValue(HiiValueType::Undefined));
    if (target.page) page = *target.page;
  }
  return PushQuestion(questionId, page);
}

}  // namespace

EFI_STATUS ApplyQuestion(const Evaluation& e, ByteSpan op) {
  switch (KindOf(op)) {
    case EqIdVal:
      return ApplyEqIdVal(e, op);
    case EqIdId:
      return ApplyEqIdId(e, op);
    case EqIdValList:
      return ApplyEqIdValList(e, op);
    case RuleRef:
      return ApplyRuleRef(e, op);
    case QuestionRef1:
      return PushQuestion(*ReadAt<UINT16>(op, 2), e.Page());
    case QuestionRef2: {
      UINT16 id = 0;
      if (EFI_STATUS status = PopIdNumber(id); EFI_ERROR(status)) return status;
      return PushQuestion(id, e.Page());
    }
    case QuestionRef3:
      return ApplyQuestionRef3(e, op);
    default:
      return PushQuestion(e.control.QuestionId, e.Page());  // THIS
  }
}

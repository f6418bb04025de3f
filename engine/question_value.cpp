// Question values for the evaluator: the bytes of a question in the variable
// cache, and the values that a check's THIS stands for.
#include "engine/expression.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_walk.h"

namespace {

constexpr UINTN kMaxValueBytes = 8;

bool Matches(const ControlRecord& c, EFI_QUESTION_ID id) {
  if (c.QuestionId != id) return false;
  if (CurrentCheckOpcode == nullptr) return !IsCheckRecord(c);
  return IsCheckRecord(c) && ConditionOf(c) == CurrentCheckOpcode;
}

// The control of a question on one page, and its position there.
ControlRecord* FindOnPage(UINT32 page, EFI_QUESTION_ID id, bool anyType, UINT32* position = nullptr) {
  ControlRecord* c = nullptr;
  // Conditions look questions up all the time; the live tables keep an index.
  UINT32 at = 0;
  if (!anyType && CurrentCheckOpcode == nullptr && Forms.questionPosition != nullptr) {
    const EFI_STATUS status = Forms.questionPosition(page, id, &at);
    if (status == EFI_NOT_FOUND) return nullptr;
    if (!EFI_ERROR(status) && !EFI_ERROR(FindPageControl(page, at, &c))) {
      if (position != nullptr) *position = at;
      return c;
    }
  }
  for (UINT32 i = 0; !EFI_ERROR(FindPageControl(page, i, &c)); ++i) {
    if (anyType ? c->QuestionId == id : Matches(*c, id)) {
      if (position != nullptr) *position = i;
      return c;
    }
  }
  return nullptr;
}

// Every page of the package list, of any control type.
ControlRecord* FindOnPagesOf(UINT64 handle, EFI_QUESTION_ID id) {
  PageRecord* page = nullptr;
  for (UINT32 p = 0; !EFI_ERROR(FindPage(p, &page)); ++p) {
    if (page->HiiHandle != handle) continue;
    if (ControlRecord* c = FindOnPage(p, id, true)) return c;
  }
  return nullptr;
}

EFI_STATUS ReadQuestionBytes(const ControlRecord& c, UINTN width, void* out) {
  if (Forms.variableBytes == nullptr) return EFI_NOT_READY;
  return Forms.variableBytes(c.VariableIndex, GetQuestionVarOffset(OpcodeOf(c)), width, out, false);
}

UINTN CappedWidth(const ControlRecord& c) {
  const UINTN width = GetQuestionWidth(OpcodeOf(c));
  return width < kMaxValueBytes ? width : kMaxValueBytes;
}

// Whether a check's own expression names THIS.
bool CheckUsesThis(const UINT8* check) {
  ByteSpan bytes = PackageBytesFrom(check);
  auto whole = LengthWithScope(bytes);
  if (!whole) return false;
  for (UINTN offset = 0; offset < *whole;) {
    auto op = FrontOpcode(bytes.subspan(offset));
    if (!op) return false;
    if (KindOf(*op) == IfrOpcode::This) return true;
    offset += op->size();
  }
  return false;
}

// The question that a check belongs to: the nearest earlier control of the
// page that is not a check.
ControlRecord* OwnerOfCheck(UINT32 page, UINT32 checkPosition) {
  ControlRecord* c = nullptr;
  for (UINT32 i = checkPosition; i-- > 0;) {
    if (!EFI_ERROR(FindPageControl(page, i, &c)) && !IsCheckRecord(*c)) return c;
  }
  return nullptr;
}

EFI_STATUS ReadStringQuestion(const ControlRecord& owner, EFI_HII_VALUE& value) {
  const UINTN width = GetQuestionWidth(OpcodeOf(owner));
  auto text = AllocateZeroed<CHAR16>(width / 2 + 1);
  if (!text) return EFI_OUT_OF_RESOURCES;
  if (Forms.variableBytes == nullptr) return EFI_NOT_READY;
  EFI_STATUS status =
      Forms.variableBytes(owner.VariableIndex, GetQuestionVarOffset(OpcodeOf(owner)), width, text.Get(), false);
  if (EFI_ERROR(status)) return status;
  if (text.Get()[0] == 0) return EFI_NOT_STARTED;
  const EFI_STRING_ID id = Forms.newString ? Forms.newString(HandleOf(owner.HiiHandle), text.Get()) : 0;
  if (id == 0) return EFI_OUT_OF_RESOURCES;
  value = MakeStringValue(id);
  return EFI_SUCCESS;
}

EFI_STATUS ReadCheckValue(UINT32 page, UINT32 position, const ControlRecord& check, EFI_HII_VALUE& value) {
  if (!CheckUsesThis(ConditionOf(check))) return EFI_UNSUPPORTED;
  ControlRecord* owner = OwnerOfCheck(page, position);
  if (owner == nullptr || OpcodeOf(*owner) == nullptr) return EFI_NOT_FOUND;
  auto op = OpcodeAt(OpcodeOf(*owner));
  if (op && KindOf(*op) == IfrOpcode::String) return ReadStringQuestion(*owner, value);
  return ReadQuestionBytes(*owner, CappedWidth(*owner), value.Value);
}

}  // namespace

EFI_STATUS GetQuestionValue(EFI_QUESTION_ID questionId, UINT32 pageIndex, EFI_HII_VALUE& value) {
  PageRecord* page = nullptr;
  if (EFI_STATUS status = FindPage(pageIndex, &page); EFI_ERROR(status)) return status;
  if (page->HiiHandle == 0) return EFI_NOT_FOUND;
  UINT32 position = 0;
  ControlRecord* control = FindOnPage(pageIndex, questionId, false, &position);
  if (control == nullptr) control = FindOnPagesOf(page->HiiHandle, questionId);
  if (control == nullptr) return EFI_NOT_FOUND;
  if (OpcodeOf(*control) != nullptr) return ReadQuestionBytes(*control, CappedWidth(*control), value.Value);
  return ReadCheckValue(pageIndex, position, *control, value);
}

EFI_STATUS FindPageOfFormSetGuid(const EFI_GUID& formSet, UINT32& pageIndex) {
  if (Forms.formSetGuid == nullptr) return EFI_INVALID_PARAMETER;
  PageRecord* page = nullptr;
  for (UINT32 p = 0; !EFI_ERROR(FindPage(p, &page)); ++p) {
    EFI_GUID guid;
    if (!EFI_ERROR(Forms.formSetGuid(page->FormSetRow, &guid)) && guid == formSet) {
      pageIndex = p;
      return EFI_SUCCESS;
    }
  }
  return EFI_INVALID_PARAMETER;
}

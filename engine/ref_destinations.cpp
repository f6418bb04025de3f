// The pages that REFs lead to once every form set has its pages: a REF may
// name another form set, a question on another page, or a stored reference.
#include "engine/forms_rebuild.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_walk.h"
#include "platform/uefi/hii_config.h"

namespace {

using enum IfrOpcode;

constexpr UINTN kHeaderOnlyRef = 13;
constexpr UINTN kRefValueWidth = sizeof(EFI_HII_REF);

bool PageHoldsQuestion(UINT32 pageIndex, EFI_QUESTION_ID id) {
  ControlRecord* c = nullptr;
  for (UINT32 i = 0; !EFI_ERROR(FindPageControl(pageIndex, i, &c)); ++i) {
    if (c->QuestionId == id && !IsCheckRecord(*c)) return true;
  }
  return false;
}

// A 13-byte REF whose target is its stored EFI_HII_REF value. References
// by device path are not resolved; they stay on the control's own page.
void ResolveStoredReference(ControlRecord& control) {
  EFI_HII_REF ref{};
  const auto* record = reinterpret_cast<const UINT8*>(&control);
  __builtin_memcpy(&ref, record + sizeof(ControlRecord) + control.DefaultWidth, sizeof(ref));
  UINT32 page = 0;
  const bool named = ref.DevicePath == 0 && ref.FormSetGuid != EFI_GUID{};
  if (named && !EFI_ERROR(FindPageByFormSetGuid(ref.FormSetGuid, ref.FormId, &page)) &&
      PageHoldsQuestion(page, ref.QuestionId)) {
    control.DestinationPage = static_cast<UINT16>(page);
    control.TargetQuestionId = ref.QuestionId;
    return;
  }
  control.DestinationPage = control.PageIndex;
  control.TargetQuestionId = control.PromptStringId;
}

void AdoptPage(UINT32 pageIndex, UINT16 parent) {
  PageRecord* page = nullptr;
  if (!EFI_ERROR(FindPage(pageIndex, &page)) && pageIndex != parent) page->ParentPageIndex = parent;
}

void ResolveCrossFormSetRef(ControlRecord& control, ByteSpan op) {
  control.TargetQuestionId = ReadAt<UINT16>(op, offsetof(IfrRef2, QuestionId)).value_or(0);
  if (op.size() <= sizeof(IfrRef2) + sizeof(EFI_GUID) - 1) return;
  const EFI_FORM_ID formId = ReadAt<UINT16>(op, offsetof(IfrRef, FormId)).value_or(0);
  const EFI_GUID formSet = ReadAt<EFI_GUID>(op, offsetof(IfrRef3, FormSetId)).value_or(EFI_GUID{});
  UINT32 page = 0;
  if (!EFI_ERROR(FindPageByFormSetGuid(formSet, formId, &page))) {
    control.DestinationPage = static_cast<UINT16>(page);
    AdoptPage(page, control.PageIndex);
    return;
  }
  // A form set that is absent: the form id may still be one of our own.
  PageRecord* own = nullptr;
  EFI_GUID ownGuid{};
  if (EFI_ERROR(FindPage(control.PageIndex, &own)) || Forms.formSetGuid == nullptr ||
      EFI_ERROR(Forms.formSetGuid(own->FormSetRow, &ownGuid))) {
    return;
  }
  if (!EFI_ERROR(FindPageByFormSetGuid(ownGuid, formId, &page))) control.DestinationPage = static_cast<UINT16>(page);
}

}  // namespace

EFI_STATUS ResolveRefDestination(ControlRecord& control) {
  auto op = OpcodeAt(OpcodeOf(control));
  if (!op || KindOf(*op) != Ref) return EFI_INVALID_PARAMETER;
  if (op->size() == kHeaderOnlyRef && control.DefaultWidth == kRefValueWidth) {
    ResolveStoredReference(control);
  } else if (op->size() > sizeof(IfrRef) + 1) {
    ResolveCrossFormSetRef(control, *op);
  }
  return EFI_SUCCESS;
}

EFI_STATUS ResolveRefDestinations() {
  PageRecord* page = nullptr;
  for (UINT32 p = 0; !EFI_ERROR(FindPage(p, &page)); ++p) {
    ControlRecord* control = nullptr;
    for (UINT32 i = 0; !EFI_ERROR(FindPageControl(p, i, &control)); ++i) IgnoreStatus(ResolveRefDestination(*control));
  }
  return EFI_SUCCESS;
}

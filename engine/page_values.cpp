// Form-level submit and discard over a page and the pages behind its links.
// The walk reads the visited list while it appends to it, so every page
// reached is handled once and cycles of links end.
#include "engine/page_values.h"

#include <algorithm>

#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_options.h"
#include "engine/memory.h"
#include "engine/setup_data.h"
#include "engine/variables.h"
#include "platform/owned.h"

namespace {

constexpr UINT16 kNoVarOffset = 0xFFFF;
constexpr UINT16 kSetupDataLinkType = 30;

// Variables whose cached form is not their stored form (a language
// position, orders with disabled markers): only a save converts them.
constexpr UINT32 kConvertedVariables[] = {IndexOf(VariableIndex::Language), IndexOf(VariableIndex::BootOrder),
                                          IndexOf(VariableIndex::LegacyDevOrder), IndexOf(VariableIndex::DriverOrder)};

bool IsLink(const ControlRecord& control) {
  const UINT16 type = control.Type & kControlTypeMask;
  return type == static_cast<UINT16>(ControlType::Link) || type == kSetupDataLinkType;
}

struct QuestionBytes {
  UINT32 index;
  UINTN offset;
  UINTN width;
};

// Where a question's value lies in its variable; nothing for a question
// without storage, of width 0, or of a variable the page actions skip.
std::optional<QuestionBytes> StoredQuestion(UINT32 pageIndex, const ControlRecord& control) {
  const UINT32 index = control.VariableIndex;
  const VariableRecord* record = VariableRecordAt(index);
  if (record == nullptr || (record->StoreFlags & kVariableCacheOnly) != 0) return std::nullopt;
  if (std::ranges::find(kConvertedVariables, index) != std::end(kConvertedVariables)) return std::nullopt;
  QuestionContextPage = pageIndex;
  const UINT16 offset = GetQuestionVarOffset(OpcodeOf(control));
  const UINTN width = GetQuestionValueWidth(control);
  if (width == 0 || offset == kNoVarOffset) return std::nullopt;
  return QuestionBytes{index, offset, width};
}

EFI_STATUS SubmitQuestion(UINT32 pageIndex, const ControlRecord& control) {
  const std::optional<QuestionBytes> q = StoredQuestion(pageIndex, control);
  if (!q) return EFI_SUCCESS;
  UINTN size = 0;
  PoolPtr<UINT8> image(ReadVariableFromStore(q->index, &size));
  if (!image) return EFI_SUCCESS;
  // A store shorter than the question grows to hold it.
  const UINTN needed = std::max(size, q->offset + q->width);
  if (needed > size) {
    void* grown = ReallocateBuffer(image.Get(), size, needed);
    if (grown == nullptr) return EFI_OUT_OF_RESOURCES;
    static_cast<void>(image.Release());
    image.Reset(static_cast<UINT8*>(grown));
  }
  if (EFI_STATUS status = GetVariableBytes(q->index, q->offset, q->width, image.Get() + q->offset, false);
      EFI_ERROR(status)) {
    return status;
  }
  return WriteStoreImage(q->index, image.Get(), needed);
}

EFI_STATUS DiscardQuestion(UINT32 pageIndex, const ControlRecord& control) {
  const std::optional<QuestionBytes> q = StoredQuestion(pageIndex, control);
  if (!q) return EFI_SUCCESS;
  UINTN size = 0;
  PoolPtr<UINT8> stored(ReadVariableFromStore(q->index, &size));
  if (!stored || q->offset >= size) return EFI_SUCCESS;
  const UINTN width = std::min(q->width, size - q->offset);
  return CopyCacheBytes(true, VariableCache, q->index, q->offset, width, stored.Get() + q->offset);
}

// Runs `step` on every question of every page reached from `pageIndex`;
// the first failure is returned, the walk goes on.
template <typename Step>
EFI_STATUS WalkLinkedPages(UINT32 pageIndex, Step step) {
  MarkPageVisited(pageIndex);
  EFI_STATUS first = EFI_SUCCESS;
  for (UINTN at = 0; const std::optional<UINT32> page = VisitedPageAt(at); ++at) {
    ControlRecord* control = nullptr;
    for (UINT32 i = 0; !EFI_ERROR(GetPageControl(*page, i, &control)); ++i) {
      if (control->Opcode == 0) continue;
      if (IsLink(*control) && control->DestinationPage != kNoDestinationPage) {
        MarkPageVisited(control->DestinationPage);
        continue;
      }
      if (EFI_STATUS status = step(*page, *control); EFI_ERROR(status) && !EFI_ERROR(first)) first = status;
    }
  }
  return first;
}

}  // namespace

EFI_STATUS GetPageControlCount(UINT32 pageIndex, UINT32* count) {
  PageRecord* page = nullptr;
  if (EFI_STATUS status = FindPage(pageIndex, &page); EFI_ERROR(status)) return status;
  *count = page->ControlCount;
  return EFI_SUCCESS;
}

EFI_STATUS GetPageControl(UINT32 pageIndex, UINT32 position, ControlRecord** control) {
  PageRecord* page = nullptr;
  if (EFI_STATUS status = FindPage(pageIndex, &page); EFI_ERROR(status)) return status;
  if (page->HiiHandle == 0) return EFI_NOT_FOUND;
  return FindPageControl(pageIndex, position, control);
}

EFI_STATUS SubmitPageValues(UINT32 pageIndex) { return WalkLinkedPages(pageIndex, SubmitQuestion); }

EFI_STATUS DiscardPageValues(UINT32 pageIndex) { return WalkLinkedPages(pageIndex, DiscardQuestion); }

// An index of the live tables' questions by page and question id, so that
// a condition finds the question it reads without walking the page.
#include <algorithm>

#include "engine/forms_rebuild.h"
#include "engine/forms_sources.h"
#include "engine/grow_buffer.h"

namespace {

struct QuestionEntry {
  UINT32 page;
  UINT32 position;
  EFI_QUESTION_ID id;
};

[[clang::no_destroy]] constinit GrowBuffer Index{0x1000, 0x10000};

std::span<QuestionEntry> Entries() {
  return {reinterpret_cast<QuestionEntry*>(Index.Data()), Index.Used() / sizeof(QuestionEntry)};
}

bool Before(const QuestionEntry& a, const QuestionEntry& b) {
  if (a.page != b.page) return a.page < b.page;
  if (a.id != b.id) return a.id < b.id;
  return a.position < b.position;
}

EFI_STATUS IndexedPosition(UINT32 page, EFI_QUESTION_ID id, UINT32* position) {
  const std::span<QuestionEntry> all = Entries();
  const QuestionEntry key{page, 0, id};
  auto it = std::lower_bound(all.begin(), all.end(), key, Before);
  if (it == all.end() || it->page != page || it->id != id) return EFI_NOT_FOUND;
  *position = it->position;
  return EFI_SUCCESS;
}

}  // namespace

void ReleaseQuestionIndex() {
  Index.Reset();
  Forms.questionPosition = nullptr;
}

EFI_STATUS IndexLiveQuestions() {
  ReleaseQuestionIndex();
  PageRecord* page = nullptr;
  for (UINT32 p = 0; !EFI_ERROR(FindPage(p, &page)); ++p) {
    ControlRecord* c = nullptr;
    for (UINT32 i = 0; !EFI_ERROR(FindPageControl(p, i, &c)); ++i) {
      if (IsCheckRecord(*c)) continue;
      const QuestionEntry entry{p, i, c->QuestionId};
      if (!Index.Append(&entry, sizeof(entry))) {
        // Without the whole index the pages are searched instead.
        ReleaseQuestionIndex();
        return EFI_OUT_OF_RESOURCES;
      }
    }
  }
  std::sort(Entries().begin(), Entries().end(), Before);
  Forms.questionPosition = IndexedPosition;
  return EFI_SUCCESS;
}

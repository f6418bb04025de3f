// Which password questions pass through the password encoder: those that
// the build's table names by form set and question id, and otherwise the
// questions of the password record and the drive-security page.
#include "engine/control_values.h"
#include "engine/forms_sources.h"

namespace {

constexpr UINT32 kPasswordRecordVariable = 5;
constexpr UINT32 kDriveSecurityVariable = 6;

struct EncodedPasswordRow {
  EFI_GUID FormSet;
  UINT32 QuestionId;
  UINT8 Answer;
};

// The board names no question of its own here; its one row matches nothing
// that a form set declares.
constexpr EncodedPasswordRow kEncodedPasswordTable[] = {{{}, 0, 0}};

std::optional<EFI_GUID> FormSetOf(const ControlRecord& control) {
  PageRecord* page = nullptr;
  if (EFI_ERROR(FindPage(control.PageIndex, &page)) || Forms.formSetGuid == nullptr) return std::nullopt;
  EFI_GUID guid{};
  if (EFI_ERROR(Forms.formSetGuid(page->FormSetRow, &guid))) return std::nullopt;
  return guid;
}

}  // namespace

UINT8 IsEncodedPasswordControl(const ControlRecord& control) {
  if (const std::optional<EFI_GUID> formSet = FormSetOf(control)) {
    for (const EncodedPasswordRow& row : kEncodedPasswordTable) {
      if (row.QuestionId == control.QuestionId && row.FormSet == *formSet) return row.Answer;
    }
  }
  const UINT32 index = control.VariableIndex;
  return index == kPasswordRecordVariable || index == kDriveSecurityVariable ? 1 : 0;
}

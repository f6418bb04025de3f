// The prompt of each row of a list page, by the list's kind: the boot
// entry's name, the row that a driver listed, the drive's or the health
// driver's name, or the title of another driver's form set, whose page the
// row then opens.
#include "boot/bootoptions.h"
#include "boot/drive_security.h"
#include "boot/driver_health.h"
#include "engine/form_parse.h"
#include "engine/forms_sources.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "frontend/engine_items.h"
#include "frontend/list_copies.h"
#include "platform/uefi/ifr_opcodes.h"

namespace {

constexpr UINT32 kFormRowsVariable = 4;

struct FormRow {
  UINT64 handle;
  EFI_STRING_ID prompt;
  EFI_STRING_ID help;
};
constexpr UINTN kFormRowBytes = sizeof(UINT64) + 2 * sizeof(EFI_STRING_ID);

void SetPromptText(ControlRecord& copy, const CHAR16* text) {
  if (text == nullptr) return;
  const EFI_STRING_ID id = NewStringAllLanguages(HandleOf(copy.HiiHandle), text);
  if (id != kNoStringId && id != 0) SetCopyPrompt(copy, id);
}

void SetHelp(ControlRecord& copy, EFI_STRING_ID help) {
  __builtin_memcpy(reinterpret_cast<UINT8*>(copy.Opcode) + kIfrHelpOffset, &help, sizeof(help));
  copy.HelpStringId = help;
}

// Row n of the list that a driver keeps in variable 4.
void TakeFormRow(ControlRecord& copy, UINT16 n) {
  if (VariableCache == nullptr || kFormRowsVariable >= VariableCount()) return;
  const VariableCacheEntry& entry = VariableCache[kFormRowsVariable];
  const UINTN at = sizeof(UINT16) + n * kFormRowBytes;
  if (entry.Buffer == nullptr || entry.Size < at + kFormRowBytes) return;
  FormRow row{};
  __builtin_memcpy(&row.handle, entry.Buffer + at, sizeof(row.handle));
  __builtin_memcpy(&row.prompt, entry.Buffer + at + sizeof(row.handle), sizeof(row.prompt));
  __builtin_memcpy(&row.help, entry.Buffer + at + sizeof(row.handle) + sizeof(row.prompt), sizeof(row.help));
  copy.HiiHandle = row.handle;
  SetCopyPrompt(copy, row.prompt);
  SetHelp(copy, row.help);
}

// The row opens the form set's first page, which then belongs under the
// page that lists it.
void LinkFormSet(ControlRecord& copy, UINT16 n) {
  PageRecord* page = NthDynamicPage(n);
  if (page == nullptr) return;
  PoolPtr<CHAR16> title(GetHiiString(HandleOf(page->HiiHandle), page->TitleStringId, nullptr));
  SetPromptText(copy, title.Get());
  copy.DestinationPage = page->PageIndex;
  DynamicPageParentIndex = copy.PageIndex;
  page->ParentPageIndex = copy.PageIndex;
}

}  // namespace

PageRecord* NthDynamicPage(UINT16 n) {
  const UINT32 count = EnginePageCount();
  for (UINT32 p = 1; p < count; ++p) {
    PageRecord* page = EnginePageAt(p);
    if (page == nullptr || page->HiiHandle == 0 || page->HiiHandle == kRemovedPageHandle) continue;
    if ((page->Flags & kPageDynamicTopLevel) == 0) continue;
    if (n-- == 0) return page;
  }
  return nullptr;
}

void SetSpecialControlText(SpecialKind kind, ControlRecord& copy, UINT16 element) {
  switch (kind) {
    case SpecialKind::BootList:
      // An order row keeps its numbered prompt; its options name the entries.
      if (TypeOf(copy) != ControlType::OneOf) SetPromptText(copy, GetBootListEntryName(element, 0, 0));
      break;
    case SpecialKind::FormRows:
      TakeFormRow(copy, element);
      break;
    case SpecialKind::Drives:
      if (const EFI_STRING_ID name = UpdateIdeSecDevVariable(element); name != 0) SetCopyPrompt(copy, name);
      break;
    case SpecialKind::FormSets:
      LinkFormSet(copy, element);
      break;
    case SpecialKind::HealthDrivers: {
      PoolPtr<CHAR16> text(GetDriverHealthText(element));
      SetPromptText(copy, text.Get());
      break;
    }
    case SpecialKind::HealthControllers:
      if (element < DriverHealth.Count) {
        PoolPtr<CHAR16> text(GetControllerHealthText(DriverHealth.Items[element]));
        SetPromptText(copy, text.Get());
      }
      break;
    default:
      break;
  }
}

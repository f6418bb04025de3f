// The page hierarchy of one form set: which page each form becomes and
// under which page it hangs.
#include "engine/form_parse_internal.h"

namespace {

using enum IfrOpcode;

UINTN RowCount(const FormSetParse& fs) { return fs.formMap.Used() / sizeof(FormMapRow); }
FormMapRow* Rows(const FormSetParse& fs) { return reinterpret_cast<FormMapRow*>(fs.formMap.Data()); }

FormMapRow* RowOfForm(const FormSetParse& fs, EFI_FORM_ID formId) {
  for (UINTN i = 0; i < RowCount(fs); ++i) {
    if (Rows(fs)[i].formId == formId) return &Rows(fs)[i];
  }
  return nullptr;
}

FormMapRow* RowOfPage(const FormSetParse& fs, UINT16 page) {
  if (page == 0) return nullptr;
  for (UINTN i = 0; i < RowCount(fs); ++i) {
    if (Rows(fs)[i].page == page) return &Rows(fs)[i];
  }
  return nullptr;
}

// A row for a form, made when the form or the first REF to it is met.
FormMapRow* RowFor(FormSetParse& fs, EFI_FORM_ID formId) {
  if (FormMapRow* row = RowOfForm(fs, formId)) return row;
  const FormMapRow row{formId, 0, 0};
  auto at = fs.formMap.Append(&row, sizeof(row));
  return at ? &Rows(fs)[*at / sizeof(FormMapRow)] : nullptr;
}

// A chain of parents that comes back to itself hangs its start under the
// root page. Each chain is at most as long as the map.
void CutLoops(const FormSetParse& fs, UINT16 rootPage) {
  const UINTN count = RowCount(fs);
  for (UINTN i = 0; i < count; ++i) {
    FormMapRow& start = Rows(fs)[i];
    UINT16 page = start.parent;
    for (UINTN steps = 0; page != 0 && page != rootPage; ++steps) {
      const FormMapRow* up = RowOfPage(fs, page);
      if (up == nullptr) break;
      if (up == &start || steps > count) {
        start.parent = rootPage;
        break;
      }
      page = up->parent;
    }
  }
}

}  // namespace

EFI_STATUS BuildFormMap(FormSetParse& fs, UINTN formSetOffset, UINT16 firstPage) {
  fs.formMap.Reset();
  ByteSpan bytes = fs.ifr.subspan(formSetOffset);
  UINTN depth = 0;
  UINT16 nextPage = firstPage;
  UINT16 currentPage = 0;
  UINT16 rootPage = 0;
  EFI_FORM_ID rootForm = 0;
  for (UINTN offset = 0; offset < bytes.size();) {
    auto op = FrontOpcode(bytes.subspan(offset));
    if (!op) break;
    offset += op->size();
    const IfrOpcode kind = KindOf(*op);
    if (kind == Form || kind == FormMap) {
      const EFI_FORM_ID formId = Field<UINT16>(*op, offsetof(IfrForm, FormId));
      FormMapRow* row = RowFor(fs, formId);
      if (row == nullptr) return EFI_OUT_OF_RESOURCES;
      if (row->page == 0) row->page = nextPage;
      currentPage = nextPage++;
      if (rootPage == 0) {
        rootPage = currentPage;
        rootForm = formId;
      }
    } else if (kind == Ref && op->size() >= sizeof(IfrRef) && currentPage != 0) {
      const EFI_FORM_ID target = Field<UINT16>(*op, offsetof(IfrRef, FormId));
      // A REF to form 0 names no form; a REF to the root or to its own
      // page says nothing about the hierarchy.
      if (target != 0 && target != rootForm) {
        FormMapRow* row = RowFor(fs, target);
        if (row == nullptr) return EFI_OUT_OF_RESOURCES;
        if (row->page != currentPage) row->parent = currentPage;
      }
    }
    if (HasScope(*op)) {
      ++depth;
    } else if (kind == End && depth != 0) {
      --depth;
      if (depth == 0) break;
    }
  }
  CutLoops(fs, rootPage);
  return EFI_SUCCESS;
}

UINT16 GetPageOfFormId(const FormSetParse& fs, EFI_FORM_ID formId) {
  const FormMapRow* row = RowOfForm(fs, formId);
  return row ? row->page : 0;
}

UINT16 GetParentOfPage(const FormSetParse& fs, UINT16 page) {
  const FormMapRow* row = RowOfPage(fs, page);
  return row ? row->parent : 0;
}

// The board's main form set installed as the board installs it, over the
// board's setup data, and parsed with every form set of the fake database.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "board/forms/forms_install.h"
#include "board/forms/main_form_ids.h"
#include "board/forms/string_ids.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/parse_tables.h"
#include "platform/owned.h"
#include "tests/host/engine/rebuild_fixture.h"

class MainFormsTest : public RebuildTest {
 protected:
  // Installs the forms as the board does, with "Setup" holding `setup`
  // values at the given offsets, and parses every form set.
  void InstallAndParse(std::map<UINT16, UINT8> setup = {}) {
    using namespace main_forms;
    std::vector<UINT8> bytes(kSetupSize, 0);
    for (auto [offset, value] : setup) bytes[offset] = value;
    fake.Variables().Put(u"Setup", kSetupGuid, bytes);
    auto* hii = LocateProtocolInterface<EFI_HII_DATABASE_PROTOCOL>(EFI_HII_DATABASE_PROTOCOL_GUID);
    ASSERT_NE(hii, nullptr);
    ASSERT_EQ(InstallMainForms(*hii, *LibraryServices.BootServices, &handle_), EFI_SUCCESS);
    ASSERT_EQ(ParseAllHiiForms(), EFI_SUCCESS);
  }

  UINT32 PageOfForm(EFI_FORM_ID form) {
    for (UINT32 page : PagesOf(handle_)) {
      if (Page(page).FormId == form) return page;
    }
    ADD_FAILURE() << "no page for form " << form;
    return 0;
  }

  std::vector<ControlRecord*> Controls(UINT32 page) {
    std::vector<ControlRecord*> controls;
    ControlRecord* c = nullptr;
    for (UINT32 i = 0; !EFI_ERROR(FindPageControl(page, i, &c)); ++i) controls.push_back(c);
    return controls;
  }

  ControlRecord& Question(EFI_FORM_ID form, EFI_QUESTION_ID id) {
    for (ControlRecord* c : Controls(PageOfForm(form))) {
      if (c->QuestionId == id && !IsCheckRecord(*c)) return *c;
    }
    ADD_FAILURE() << "no question " << id << " on form " << form;
    static ControlRecord none{};
    return none;
  }

  std::u16string Text(const char* language, BoardStringId id) {
    CHAR16 buffer[128] = {};
    UINTN size = sizeof(buffer);
    if (EFI_ERROR(fake.HiiString().GetString(language, handle_, static_cast<EFI_STRING_ID>(id), buffer, &size))) {
      return u"<missing>";
    }
    return buffer;
  }

  EFI_HII_HANDLE handle_ = nullptr;
};

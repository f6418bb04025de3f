// The list pages of the board's forms through a whole session: the boot
// options page repeats its order and override templates once per boot
// option, each row over a copy that compares its own element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/bootoptions.h"
#include "engine/frontend_upcalls.h"
#include "engine/ifr_conditions.h"
#include "engine/strings.h"
#include "frontend/engine_items.h"
#include "frontend/form_pages.h"
#include "tests/host/boot/boot_fixture.h"
#include "tests/host/frontend/setup_fixture.h"

namespace {

using namespace main_forms;

constexpr EFI_GUID kBootManagerVariableGuid = kBootManagerGuid;
constexpr EFI_STRING_ID kBootOptionNumberString = 36;

class ListPagesTest : public SetupSessionTest {
 protected:
  // Two boot options in the order, and the counts as the boot flow
  // publishes them, unless a test states others.
  void PutBootOptions(UINT16 listed) {
    const std::vector<UINT8> one = LoadOptionBytes(LOAD_OPTION_ACTIVE, u"Disk One", PathOf({FileNode(u"\\one.efi")}));
    const std::vector<UINT8> two = LoadOptionBytes(LOAD_OPTION_ACTIVE, u"Disk Two", PathOf({FileNode(u"\\two.efi")}));
    fake.Variables().Put(u"Boot0001", EFI_GLOBAL_VARIABLE, one);
    fake.Variables().Put(u"Boot0002", EFI_GLOBAL_VARIABLE, two);
    fake.Variables().Put(u"BootOrder", EFI_GLOBAL_VARIABLE, {1, 0, 2, 0});
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(
        fake.Protocols().InstallProtocolInterface(&handle, &EFI_UNICODE_COLLATION2_PROTOCOL_GUID, &TestCollation()),
        EFI_SUCCESS);
    ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
    const std::vector<UINT8> count = {static_cast<UINT8>(listed), static_cast<UINT8>(listed >> 8)};
    fake.Variables().Put(u"BootManager", kBootManagerVariableGuid, count);
    fake.Variables().Put(u"BootNowCount", kBootNowCountGuid, count);
  }
  void OpenBootOptions() {
    const PageRecord* page = FindPageByFormId(kBootOptionsForm);
    ASSERT_NE(page, nullptr);
    OpenFormPage(page->PageIndex);
    Wait(500);
    ASSERT_EQ(FormPages.form_id, kBootOptionsForm);
  }
  void TearDown() override {
    BootOptions.Boot.Clear();
    BootOptions.Driver.Clear();
    SetupSessionTest::TearDown();
  }

  struct Row {
    std::u16string prompt;
    std::u16string value;
    UINT16 element;
  };
  // The rows of the question on the page shown, in order.
  std::vector<Row> RowsOf(EFI_QUESTION_ID question) {
    std::vector<Row> rows;
    ItemNode* list = FormPages.current != nullptr ? FindItemById(FormPages.current, kPageListItem) : nullptr;
    for (ItemNode* row = list != nullptr ? list->first_child : nullptr; row != nullptr; row = row->next) {
      if (!HasDescriptor(*row) || row->descriptor->kind != ItemKind::kQuestionRow) continue;
      const ControlRecord* control = row->descriptor->Control();
      if (control == nullptr || control->QuestionId != question) continue;
      Row shown{Text(*row, ItemKind::kRowPrompt), u"", GetConditionCompareValue(*control, nullptr)};
      for (ItemNode* cell = row->first_child; cell != nullptr; cell = cell->next) {
        if (cell->widget_type == WidgetType::kComboBox) shown.value = ShownText(*cell);
      }
      rows.push_back(shown);
    }
    return rows;
  }

 private:
  static constexpr uint32_t kPageListItem = 0x781E;

  static std::u16string Text(ItemNode& row, uint32_t kind) {
    for (ItemNode* cell = row.first_child; cell != nullptr; cell = cell->next) {
      if (!HasDescriptor(*cell) || cell->descriptor->kind != kind) continue;
      ItemValue value = GetItemValue(*cell->descriptor);
      if (value.bytes) return std::u16string(reinterpret_cast<const char16_t*>(value.bytes.Get()));
    }
    return u"(none)";
  }
};

TEST_F(ListPagesTest, EachBootOptionGetsAnOrderRowAndAnOverrideRow) {
  PutBootOptions(2);
  Start(SavedSetup());
  OpenBootOptions();
  const std::vector<Row> order = RowsOf(kBootOrderQuestion);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].prompt, u"Boot Option #1");
  EXPECT_EQ(order[1].prompt, u"Boot Option #2");
  EXPECT_EQ(order[0].value, u"Disk One");
  EXPECT_EQ(order[1].value, u"Disk Two");
  EXPECT_EQ(order[0].element, 0);
  EXPECT_EQ(order[1].element, 1);
  const std::vector<Row> override_rows = RowsOf(kBootOverrideQuestion);
  ASSERT_EQ(override_rows.size(), 2u);
  EXPECT_EQ(override_rows[0].prompt, u"Disk One");
  EXPECT_EQ(override_rows[1].prompt, u"Disk Two");
  EXPECT_EQ(override_rows[1].element, 1);
  Snapshot("boot_options_page");
}

// The stored count is the board's word only as far as the variables hold:
// an order of two entries gives two order rows, and the boot list of two
// entries two override rows, whatever the counts say.
TEST_F(ListPagesTest, ACountBeyondTheVariablesGivesOnlyTheRowsThatFit) {
  PutBootOptions(0x4000);
  Start(SavedSetup());
  OpenBootOptions();
  EXPECT_EQ(RowsOf(kBootOrderQuestion).size(), 2u);
  EXPECT_EQ(RowsOf(kBootOverrideQuestion).size(), 2u);
}

// The prompt is the forms' text: only its "%d" is the position; anything
// else that looks like a format stays as it stands.
TEST_F(ListPagesTest, APromptThatLooksLikeAFormatIsShownLiterally) {
  PutBootOptions(2);
  Start(SavedSetup());
  ASSERT_NE(SetStringAllLanguages(forms, kBootOptionNumberString, u"%s%n%x %% #%d"), kNoStringId);
  OpenBootOptions();
  const std::vector<Row> order = RowsOf(kBootOrderQuestion);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[1].prompt, u"%s%n%x %% #2");
}

}  // namespace

// The board's main form set as the engine sees it: installed with its
// strings, parsed over the board's setup data, its tabs, questions,
// conditions and list templates, and its standard defaults.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "board/forms/forms_install.h"
#include "board/forms/main_form_ids.h"
#include "board/forms/string_ids.h"
#include "engine/control_callbacks.h"
#include "engine/control_conditions.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_conditions.h"
#include "engine/parse_tables.h"
#include "engine/variables.h"
#include "frontend/exit_actions.h"
#include "frontend/special_actions.h"
#include "frontend/update_upcalls.h"
#include "platform/owned.h"
#include "tests/host/board/main_forms_fixture.h"
#include "tests/host/engine/rebuild_fixture.h"
#include "update/flash_tool.h"

namespace {

using namespace main_forms;

// Byte offset, within the row that GetConditionCompareValue hands back, of the 32-bit kind read by
// the list test below. It has to follow the row's layout.
constexpr UINTN kSpecialKindOffset = 100;

TEST_F(MainFormsTest, ItsStringsComeInTheNineLanguages) {
  InstallAndParse();
  for (const char* language : {"en-US", "fr-FR", "de-DE", "es-ES", "ru-RU", "ja-JP", "ko-KR", "zh-Hans", "zh-Hant"}) {
    // Text returns "<missing>" when the string lookup fails, so a language without this string
    // fails here under its own name.
    EXPECT_NE(Text(language, BoardStringId::FastBoot), u"<missing>") << language;
  }
  EXPECT_EQ(Text("de-DE", BoardStringId::FastBoot), u"Schnellstart");
  // The text comes back unformatted, so the number placeholder has to survive in the stored
  // string.
  EXPECT_EQ(Text("en-US", BoardStringId::BootOptionNumber), u"Boot Option #%d");
}

TEST_F(MainFormsTest, TheMenuComesFirstAndLinksTheTabsInOrder) {
  InstallAndParse();
  const std::vector<UINT32> pages = PagesOf(handle_);
  // front() on an empty vector is undefined, so the test must stop here if the form set gave no
  // pages.
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(Page(pages.front()).FormId, kMenuForm);
  EXPECT_EQ(pages.front(), 1u);  // the page that the setup data lists for it

  std::vector<UINT16> tabs;
  for (ControlRecord* c : Controls(pages.front())) {
    // The destination page means something for a link only, so another control type ends the test
    // before the field is used.
    ASSERT_EQ(TypeOf(*c), ControlType::Link);
    // A link holds a page index, which depends on the parse. Going through the page to its form id
    // gives a value that can be compared with fixed numbers.
    tabs.push_back(Page(c->DestinationPage).FormId);
  }
  // Comparing whole vectors checks the order and the count together: a tab added, dropped or moved
  // on the menu needs the same change here.
  EXPECT_EQ(tabs, (std::vector<UINT16>{10003, 10004, 10009, 10010, 10013, 10015, 10017, 10018}));
  // ParentPageIndex is a page index too, so the parent form is turned into its page before the two
  // are compared.
  EXPECT_EQ(Page(PageOfForm(kBootOptionsForm)).ParentPageIndex, PageOfForm(kBootForm));
}

TEST_F(MainFormsTest, EveryKindOfQuestionOccurs) {
  InstallAndParse();
  // The types are gathered over all pages of the form set, so it doesn't matter which form holds a
  // kind, only that one does.
  std::set<ControlType> types;
  for (UINT32 page : PagesOf(handle_)) {
    for (ControlRecord* c : Controls(page)) types.insert(TypeOf(*c));
  }
  for (ControlType type :
       {ControlType::Link, ControlType::Date, ControlType::Time, ControlType::OneOf, ControlType::Subtitle,
        ControlType::CheckBox, ControlType::Numeric, ControlType::Password, ControlType::OrderedList,
        ControlType::String, ControlType::NoSubmitCheck, ControlType::Action}) {
    EXPECT_TRUE(types.contains(type)) << static_cast<int>(type);
  }
}

// The settings that the setup pages look up by their prompt on their form.
struct FixedPrompt {
  // A string id of the installed package, as a bare number. The same number must stay with the
  // same setting when strings are added.
  EFI_STRING_ID prompt;
  EFI_FORM_ID form;
};
// Each pair ties a prompt to a form, so renumbering a string or moving a setting to another form
// breaks the pair. For example, prompt 195 has to be on form 10037 and is not accepted on 10009.
constexpr FixedPrompt kFixedPrompts[] = {
    {1975, 10009}, {2021, 10009}, {1839, 10009}, {1843, 10009}, {1842, 10009}, {1846, 10009},
    {1849, 10009}, {1938, 10009}, {195, 10037},  {505, 10010},  {2886, 10010}, {38, 10015},
    {2338, 10015}, {36, 10089},   {1773, 10089}, {1218, 10015},
};

TEST_F(MainFormsTest, TheSettingsThatThePagesNameByPromptAreOnTheirForms) {
  InstallAndParse();
  for (const FixedPrompt& fixed : kFixedPrompts) {
    const std::vector<ControlRecord*> controls = Controls(PageOfForm(fixed.form));
    // One match is enough, and a prompt may occur more than once on the form. The ids are printed
    // on failure because the loop goes on to the remaining pairs.
    EXPECT_TRUE(std::ranges::any_of(controls, [&](ControlRecord* c) { return c->PromptStringId == fixed.prompt; }))
        << fixed.prompt << " on " << fixed.form;
  }
}

// One row of the condition table: the setup bytes to store, the control to pick and the result
// expected for it.
struct ConditionCase {
  const char* what;
  // Offset to byte value in "Setup". Offsets not named here are zero, so an empty map means setup
  // data of all zeros.
  std::map<UINT16, UINT8> setup;
  EFI_FORM_ID form;
  // Zero matches a control by its type alone, which is how the check records are found.
  EFI_QUESTION_ID question;
  ControlType type;  // the question itself, or its check record
  ConditionResult expected;
};

class MainFormsConditionTest : public MainFormsTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(MainFormsConditionTest, HoldsOnlyForItsValues) {
  const ConditionCase& c = GetParam();
  // The setup values must be in place before the forms are parsed, so each case does its own
  // installation instead of sharing one.
  InstallAndParse(c.setup);
  // A check record has no question id of its own: the first of its type.
  ControlRecord* found = nullptr;
  for (ControlRecord* control : Controls(PageOfForm(c.form))) {
    // The first match is kept though the loop runs on. With question 0 and NoSubmitCheck, that is
    // the first such check on the form, so a new check placed ahead of it would be evaluated in
    // its stead.
    if (found == nullptr && TypeOf(*control) == c.type && (c.question == 0 || control->QuestionId == c.question)) {
      found = control;
    }
  }
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(EvaluateControlCondition(*found), c.expected);
}

// The cases come in pairs that differ in their setup bytes only. With the network stack byte at 0
// the PXE question is Hidden, with 1 it is Shown. For a NoSubmitCheck record, NoSubmit means that
// the check refuses the values, and Shown that it lets them pass.
INSTANTIATE_TEST_SUITE_P(Board, MainFormsConditionTest,
                         ::testing::Values(ConditionCase{"pxe hidden without the stack",
                                                         {},
                                                         main_forms::kAdvancedForm,
                                                         kPxeBootQuestion,
                                                         ControlType::CheckBox,
                                                         ConditionResult::Hidden},
                                           ConditionCase{"pxe shown with the stack",
                                                         {{kNetworkStackOffset, 1}},
                                                         main_forms::kAdvancedForm,
                                                         kPxeBootQuestion,
                                                         ControlType::CheckBox,
                                                         ConditionResult::Shown},
                                           ConditionCase{"offset greyed in auto mode",
                                                         {},
                                                         kTuningForm,
                                                         kCpuVoltageOffsetQuestion,
                                                         ControlType::Numeric,
                                                         ConditionResult::GrayedOut},
                                           ConditionCase{"offset open in offset mode",
                                                         {{kVoltageModeOffset, 2}},
                                                         kTuningForm,
                                                         kCpuVoltageOffsetQuestion,
                                                         ControlType::Numeric,
                                                         ConditionResult::Shown},
                                           ConditionCase{"bar without decoding refused",
                                                         {{kResizableBarOffset, 1}},
                                                         main_forms::kAdvancedForm,
                                                         0,
                                                         ControlType::NoSubmitCheck,
                                                         ConditionResult::NoSubmit},
                                           ConditionCase{"bar with decoding saved",
                                                         {{kResizableBarOffset, 1}, {kAbove4GOffset, 1}},
                                                         main_forms::kAdvancedForm,
                                                         0,
                                                         ControlType::NoSubmitCheck,
                                                         ConditionResult::Shown}),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in a parameter
                           // name, and the names must be unique. Only blanks are replaced here, so
                           // a case's text must hold no other punctuation.
                           std::string name = info.param.what;
                           std::ranges::replace(name, ' ', '_');
                           return name;
                         });

// What the engine should report for one special question: the compare value of its condition, and
// the kind stored in the matching row.
struct ListCase {
  EFI_FORM_ID form;
  EFI_QUESTION_ID question;
  UINT16 compareValue;
  UINT32 kind;
};

TEST_F(MainFormsTest, ListQuestionsAreSpecialWithTheirKindAndKey) {
  InstallAndParse();
  const ListCase cases[] = {
      {main_forms::kMainForm, kLanguageQuestion, kListTemplate, 5},
      {kBootOptionsForm, kBootOrderQuestion, kListTemplate, 1},
      {kBootOptionsForm, kDriverOrderQuestion, kListTemplate, 18},
      {kBootOptionsForm, kBootOverrideQuestion, kListTemplate, 1},
      {kToolForm, kFormSetQuestion, kListTemplate, 14},
      {kExitForm, kExitActionQuestion, kSaveAndReset, 2},
      {kExitForm, kExitActionQuestion + 7, kDiscardAndReset, 2},
  };
  for (const ListCase& c : cases) {
    // A missing question is reported by Question, which then returns an empty record, so the
    // reference is valid in either case.
    ControlRecord& control = Question(c.form, c.question);
    const UINT8* row = nullptr;
    EXPECT_EQ(GetConditionCompareValue(control, &row), c.compareValue) << c.question;
    // The row is read at an offset below, so a null row has to end the test first.
    ASSERT_NE(row, nullptr) << c.question;
    UINT32 kind = 0;
    // Copied bytewise because the row is a plain byte pointer, which promises no alignment for a
    // 32-bit read.
    __builtin_memcpy(&kind, row + kSpecialKindOffset, sizeof(kind));
    EXPECT_EQ(kind, c.kind) << c.question;
    // A template carries a list key; an exit action is a row of its own.
    EXPECT_EQ(control.ListKey != 0, c.compareValue == kListTemplate) << c.question;
  }
  // An ordinary setting is not special.
  const UINT8* row = nullptr;
  EXPECT_EQ(GetConditionCompareValue(Question(main_forms::kAdvancedForm, kPxeBootQuestion), &row), kNoConditionValue);
}

// Each exit question names an action of the exit table, and a
// browser that knows only its question id finds it on its page.
TEST_F(MainFormsTest, EveryExitQuestionNamesAnExitAction) {
  InstallAndParse();
  const UINT32 page = PageOfForm(kExitForm);
  // Counted so that the loop can't pass by finding no exit question at all.
  UINTN exits = 0;
  for (ControlRecord* c : Controls(page)) {
    const UINT8* row = nullptr;
    const UINT16 action = GetConditionCompareValue(*c, &row);
    // Exit questions take the ids from kExitActionQuestion up to, but not including,
    // kBootManagerAnchor. Other controls on the page are passed over.
    if (c->QuestionId < kExitActionQuestion || c->QuestionId >= kBootManagerAnchor) continue;
    ++exits;
    EXPECT_TRUE(std::ranges::any_of(ExitActions(), [&](const ExitActionRow& r) { return r.code == action; }))
        << c->QuestionId;
    UINT32 position = 0;
    ASSERT_EQ(FindControlIndexById(page, c->QuestionId, &position), EFI_SUCCESS);
    // The position found has to lead back to the very same record, not just to one with an equal
    // id.
    EXPECT_EQ(Controls(page)[position], c);
  }
  // Nine ids, from kExitActionQuestion + 0 to + 8. A new exit row changes this count.
  EXPECT_EQ(exits, 9u);
  UINT32 position = 0;
  // The fast boot question is not on the exit page, and the lookup is confined to the page it is
  // given.
  EXPECT_EQ(FindControlIndexById(page, kFastBootQuestion, &position), EFI_NOT_FOUND);
}

// Choosing an exit row carries out its action; the last row opens the
// update tool. An ordinary question is no special control.
TEST_F(MainFormsTest, TheExitPagesUpdateRowOpensTheUpdateTool) {
  InstallAndParse();
  // False means that the control was not special and nothing was carried out.
  EXPECT_FALSE(RunSpecialControlAction(Question(main_forms::kAdvancedForm, kPxeBootQuestion)));
  // Offset 8 is the last of the nine exit questions.
  ControlRecord& update = Question(kExitForm, kExitActionQuestion + 8);
  const UINT8* row = nullptr;
  EXPECT_EQ(GetConditionCompareValue(update, &row), kOpenFlashToolExitAction);
  EXPECT_TRUE(RunSpecialControlAction(update));
  EXPECT_NE(FlashTool.root, nullptr);
  // FlashTool is global, so the opened tool is released before another test can see it.
  ReleaseFlashTool();
}

// Favourites and remembered rows name a control by its form and ordinal.
TEST_F(MainFormsTest, OrdinalsAreUniqueInAFormAndTheSameOnTheNextParse) {
  InstallAndParse();
  // Keyed by form id and ordinal, not by page index, since that is the pair by which a control is
  // remembered.
  std::map<std::pair<UINT16, UINT16>, UINT16> first;
  for (UINT32 page : PagesOf(handle_)) {
    std::set<UINT16> ordinals;
    for (ControlRecord* c : Controls(page)) {
      // insert reports false in its second member when the ordinal was already taken on this page.
      EXPECT_TRUE(ordinals.insert(c->StatementOrdinal).second) << "form " << Page(page).FormId;
      first[{Page(page).FormId, c->StatementOrdinal}] = c->QuestionId;
    }
  }
  ASSERT_EQ(ParseAllHiiForms(), EFI_SUCCESS);
  // Pages and controls are fetched again after the second parse; pointers from the first one are
  // not reused.
  for (UINT32 page : PagesOf(handle_)) {
    for (ControlRecord* c : Controls(page)) {
      EXPECT_EQ((first[{Page(page).FormId, c->StatementOrdinal}]), c->QuestionId);
    }
  }
}

// Loading defaults must not empty a list: its anchor takes no default.
TEST_F(MainFormsTest, DefaultsLeaveTheListCountsAlone) {
  // Stored ahead of the parse, with a first byte of 3 that the default caches must still show
  // afterwards.
  fake.Variables().Put(u"BootManager", kBootManagerGuid, {3, 0});
  InstallAndParse();
  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  // The index is written out, so it has to follow when the order of the variables changes.
  const VariableCacheEntry& boot = StandardDefaultsCache[11];
  ASSERT_GE(boot.Size, 2u);
  EXPECT_EQ(boot.Buffer[0], 3);
  // A width of zero marks a question without a default value.
  EXPECT_EQ(Question(kBootOptionsForm, kBootManagerAnchor).DefaultWidth, 0);
}

// The fan control's and the overclocking settings' stores have no question,
// yet their caches hold the stored bytes for the setup pages to edit.
TEST_F(MainFormsTest, TheFanAndOverclockingStoresReachTheCache) {
  std::vector<UINT8> fans(kFanSettingsSize, 0);
  // A single nonzero byte shows later that the cache holds the stored data and not just a zeroed
  // buffer of the right size.
  fans[1] = 2;
  fake.Variables().Put(u"Tavo", kSetupGuid, fans);
  fake.Variables().Put(u"TavoConfig", kSetupGuid, std::vector<UINT8>(kFanDefaultsSize, 30));
  InstallAndParse();
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  std::map<std::u16string, UINTN> sizes;
  // Records and cache entries share one index: entry i of VariableCache belongs to
  // VariableRecordAt(i).
  for (UINT32 i = 0; i < VariableCount(); ++i) {
    const VariableRecord* r = VariableRecordAt(i);
    if (r == nullptr) continue;
    const std::u16string name(r->Name);
    // This check is skipped if the store is absent, but then the size lookup below yields 0 and
    // fails.
    if (name == u"Tavo") EXPECT_EQ(VariableCache[i].Buffer[1], 2);
    sizes[name] = VariableCache[i].Size;
  }
  EXPECT_EQ(sizes[u"Tavo"], kFanSettingsSize);
  EXPECT_EQ(sizes[u"TavoConfig"], kFanDefaultsSize);
  // contains is used because indexing the map would create the entry being looked for. Only the
  // store's presence is checked, not its size.
  EXPECT_TRUE(sizes.contains(u"VARSTORE_OCMR_SETTINGS_NAME"));
}

}  // namespace

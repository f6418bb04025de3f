// The full rebuild against the fake firmware: the board's setup data blob,
// a main form set like the board's and a form set of another driver in the
// HII database, parsed into live tables that the readers then see.
#include "engine/forms_rebuild.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/control_conditions.h"
#include "engine/engine.h"
#include "engine/expression_stack.h"
#include "engine/forms_sources.h"
#include "engine/parse_tables.h"
#include "engine/refresh_events.h"
#include "engine/variables.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/fv_section_builder.h"
#include "tests/firmware/hii_package_list_builder.h"
#include "tests/firmware/ifr_builder.h"
#include "tests/host/engine/rebuild_fixture.h"

namespace {

using namespace ifr;
using Bytes = std::vector<UINT8>;

TEST_F(RebuildTest, BeforeAnyRebuildTheReadersSeeTheStaticPages) {
  ASSERT_NE(StaticSetup.PageTable, nullptr);
  EXPECT_EQ(StaticSetup.PageTable->Count, 3u);
  EXPECT_EQ(Page(1).FormId, kMainForm);
  EXPECT_EQ(Page(1).HiiHandle, 0u);
  ControlRecord* control = nullptr;
  EXPECT_EQ(FindPageControl(1, 0, &control), EFI_INVALID_PARAMETER);
}

TEST_F(RebuildTest, ParsesTheChangedMainFormSetInPlaceOfItsStaticPagesAndAddsTheOthers) {
  const EFI_HII_HANDLE main = Publish(MainForms());
  const EFI_HII_HANDLE other = Publish(OtherForms());
  ASSERT_EQ(ParseAllHiiForms(), EFI_SUCCESS);

  // The main form set keeps the indices of its static pages.
  EXPECT_EQ(PagesOf(main), (std::vector<UINT32>{1, 2}));
  EXPECT_EQ(Page(1).FormId, kMainForm);
  EXPECT_EQ(Page(2).FormId, kAdvancedForm);
  EXPECT_EQ(Page(2).ParentPageIndex, 1);
  EXPECT_EQ(Page(1).Flags & kPageDynamicTopLevel, 0u);
  // The other driver's form set is added as a top-level page of its own.
  const std::vector<UINT32> added = PagesOf(other);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_NE(Page(added[0]).Flags & kPageDynamicTopLevel, 0u);
  EXPECT_EQ(DynamicPageCount(), 1u);

  // The REF on the main form leads to the advanced page.
  ControlRecord* ref = nullptr;
  ASSERT_EQ(FindPageControl(1, 0, &ref), EFI_SUCCESS);
  EXPECT_EQ(TypeOf(*ref), ControlType::Link);
  EXPECT_EQ(ref->DestinationPage, 2);
  // Conditions are evaluated over the live tables and packages.
  ControlRecord* hidden = nullptr;
  ControlRecord* shown = nullptr;
  ASSERT_EQ(FindPageControl(added[0], 0, &hidden), EFI_SUCCESS);
  ASSERT_EQ(FindPageControl(added[0], 1, &shown), EFI_SUCCESS);
  EXPECT_EQ(EvaluateControlCondition(*hidden), ConditionResult::Hidden);
  EXPECT_EQ(EvaluateControlCondition(*shown), ConditionResult::Shown);

  // Every page's form-set row names its form set.
  EFI_GUID guid{};
  ASSERT_EQ(Forms.formSetGuid(Page(added[0]).FormSetRow, &guid), EFI_SUCCESS);
  EXPECT_EQ(guid, kOtherFormSet);
}

TEST_F(RebuildTest, WithoutFormSetsOnlyTheStaticPagesRemain) {
  ASSERT_EQ(ParseAllHiiForms(), EFI_SUCCESS);
  ASSERT_NE(SetupData.PageTable, StaticSetup.PageTable);
  EXPECT_EQ(SetupData.PageTable->Count, 3u);
  EXPECT_EQ(Page(1).FormId, kMainForm);
  EXPECT_EQ(Page(1).HiiHandle, 0u);  // its form set is absent
  EXPECT_EQ(DynamicPageCount(), 0u);
  EXPECT_EQ(VariableCount(), StaticSetup.VariableTable->Count);
}

TEST_F(RebuildTest, AMalformedPackageIsRefusedAndHarmsNothingElse) {
  IfrBuilder broken;
  broken.FormSet(kOtherFormSet, 11).Form(1, 12).Raw({0x1F, 0x00}).End().End();  // an opcode of length 0
  Publish(broken);
  const EFI_HII_HANDLE main = Publish(MainForms());
  ASSERT_EQ(ParseAllHiiForms(), EFI_SUCCESS);
  EXPECT_EQ(PagesOf(main).size(), 2u);
  EXPECT_EQ(SetupData.PageTable->Count, 3u);
  EXPECT_EQ(DynamicPageCount(), 0u);
}

TEST_F(RebuildTest, ARebuildReplacesThePreviousTablesAndTheResetRestoresTheStaticOnes) {
  Publish(MainForms());
  Publish(OtherForms());
  ASSERT_EQ(ParseAllHiiForms(), EFI_SUCCESS);
  const UINT32 pages = SetupData.PageTable->Count;
  ASSERT_EQ(ParseAllHiiForms(), EFI_SUCCESS);
  EXPECT_EQ(SetupData.PageTable->Count, pages);
  ASSERT_EQ(ResetToStaticSetupData(), EFI_SUCCESS);
  EXPECT_EQ(SetupData.PageTable, StaticSetup.PageTable);
  EXPECT_EQ(SetupData.VariableTable, StaticSetup.VariableTable);
  EXPECT_EQ(Page(1).HiiHandle, 0u);
}

// Each question sits in a condition that reads the one before it; the
// questions keep their values in a UEFI variable, odd offsets set.
constexpr EFI_GUID kLargeStore = {0x6A0F3B52, 0x1C84, 0x4E27, {0xB9, 0x3D, 0x52, 0x0E, 0x7A, 0xC1, 0x64, 0x98}};

IfrBuilder LargeForm(UINT16 questions) {
  IfrBuilder ifr;
  ifr.FormSet(kOtherFormSet, 11).VarStoreEfi(kLargeStore, 1, 7, static_cast<UINT16>(questions + 1), "Large");
  ifr.Form(1, 12);
  for (UINT16 q = 1; q <= questions; ++q) {
    ifr.GrayOutIf(EqIdVal(static_cast<EFI_QUESTION_ID>(q == 1 ? 1 : q - 1), 1));
    ifr.CheckBox({.prompt = 20, .questionId = q, .varStoreId = 1, .varOffset = q}).End();
    ifr.End();
  }
  ifr.End().End();
  return ifr;
}

TEST_F(RebuildTest, ParsesAndEvaluatesALargeForm) {
  constexpr UINT16 kQuestions = 500;
  Bytes values(kQuestions + 1, 0);
  for (UINTN i = 1; i < values.size(); i += 2) values[i] = 1;
  fake.Variables().Put(u"Large", kLargeStore, values);
  const EFI_HII_HANDLE other = Publish(LargeForm(kQuestions));
  ASSERT_EQ(ParseAllHiiForms(), EFI_SUCCESS);
  const std::vector<UINT32> pages = PagesOf(other);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(Page(pages[0]).ControlCount, kQuestions);
  ControlRecord* c = nullptr;
  for (UINT32 i = 0; i < kQuestions; ++i) {
    ASSERT_EQ(FindPageControl(pages[0], i, &c), EFI_SUCCESS);
    ASSERT_EQ(c->QuestionId, i + 1);
    // Question q is greyed when question q - 1 (q itself for the first) is set.
    const UINT32 read = i == 0 ? 1 : i;
    EXPECT_EQ(EvaluateControlCondition(*c), read % 2 == 1 ? ConditionResult::GrayedOut : ConditionResult::Shown)
        << "question " << i + 1;
  }
}

TEST_F(RebuildTest, AStandardMapPageReadsItsQuestionFromTheMappedStorage) {
  // Question 1 lives at offset 0; its READ takes the byte at offset 2.
  fake.Variables().Put(u"Map", kLargeStore, {0, 0, 0x2A, 0});
  IfrBuilder ifr;
  ifr.FormSet(kOtherFormSet, 11).VarStoreEfi(kLargeStore, 1, 7, 4, "Map");
  Bytes formMap = Le16(1);
  for (const Bytes& part : {Le16(12), GuidBytes(EFI_HII_STANDARD_FORM_GUID)})
    formMap.insert(formMap.end(), part.begin(), part.end());
  ifr.Opcode(IfrOpcode::FormMap, formMap, true);
  ifr.Numeric({.prompt = 20, .questionId = 1, .varStoreId = 1, .varOffset = 0}, 0, 0xFF, 1, 0);
  ifr.Opcode(IfrOpcode::Read, {}, true).Opcode(IfrOpcode::Get, {1, 0, 2, 0, 0}).End();
  ifr.End().End().End();
  const EFI_HII_HANDLE other = Publish(ifr);
  ASSERT_EQ(ParseAllHiiForms(), EFI_SUCCESS);
  const std::vector<UINT32> pages = PagesOf(other);
  ASSERT_EQ(pages.size(), 1u);
  ControlRecord* numeric = nullptr;
  ASSERT_EQ(FindPageControl(pages[0], 0, &numeric), EFI_SUCCESS);
  ASSERT_NE(numeric->Flags & kControlStandardMap, 0u);
  EXPECT_EQ(EvaluateControlCondition(*numeric), ConditionResult::Shown);
  UINT8 value = 0;
  ASSERT_EQ(GetVariableBytes(numeric->VariableIndex, 0, 1, &value, false), EFI_SUCCESS);
  EXPECT_EQ(value, 0x2A);
}

}  // namespace

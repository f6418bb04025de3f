// The form-set parser over forms written with the IFR builder: records of
// every question type, conditions, checks, defaults, the keys that the
// front end remembers rows by, and the packages that are refused.
#include <cstring>

#include "engine/ifr_conditions.h"
#include "tests/host/engine/parse_fixture.h"

namespace {

using namespace ifr;
using CT = ControlType;

constexpr EFI_VARSTORE_ID kStore = 1;

// The board's main form: every question type under the varstore "Setup".
IfrBuilder MainForm(UINTN* suppressed = nullptr, UINTN* grayed = nullptr) {
  IfrBuilder ifr;
  ifr.FormSet(kBoardFormSet, 2, 3).VarStore(kStoreGuid, kStore, 64, "Setup").Form(10001, 4);
  ifr.Subtitle(5);
  ifr.Text(6, 7);
  ifr.OneOf({.prompt = 10, .help = 11, .questionId = 1, .varStoreId = kStore, .varOffset = 0})
      .Option(12, 0)
      .Option(13, 1, IfrValueType::Uint8, 0x10)
      .End();
  ifr.CheckBox({.prompt = 14, .questionId = 2, .varStoreId = kStore, .varOffset = 1}, 0x03).End();
  if (suppressed) *suppressed = ifr.Here();
  ifr.SuppressIf(EqIdVal(1, 1))
      .Numeric({.prompt = 15, .questionId = 3, .varStoreId = kStore, .varOffset = 2, .flags = 0x10}, 0, 100, 1, 1)
      .Default(0, 42, IfrValueType::Uint16)
      .Default(0x20, 7, IfrValueType::Uint16)
      .End()
      .End();
  if (grayed) *grayed = ifr.Here();
  ifr.GrayOutIf(EqIdVal(2, 0))
      .Password({.prompt = 16, .questionId = 4, .varStoreId = kStore, .varOffset = 4}, 0, 8)
      .End()
      .End();
  ifr.String({.prompt = 17, .questionId = 5, .varStoreId = kStore, .varOffset = 20}, 1, 10).End();
  ifr.OrderedList({.prompt = 18, .questionId = 6, .varStoreId = kStore, .varOffset = 40}, 4).End();
  ifr.Date({.prompt = 19, .questionId = 7}).End();
  ifr.Time({.prompt = 20, .questionId = 8}).End();
  ifr.Action({.prompt = 21, .questionId = 9, .flags = 0x04});
  ifr.Ref({.prompt = 22, .questionId = 10}, 10003);
  ifr.End();
  ifr.Form(10003, 23).Text(24).End();
  ifr.End();
  return ifr;
}

TEST_F(ParseTest, RecordsEveryQuestionTypeInFormOrderWithStableOrdinals) {
  ASSERT_EQ(Parse(MainForm()), EFI_SUCCESS);
  ASSERT_EQ(PageCount(), 3u);  // the root page's slot and two forms
  EXPECT_EQ(TypesOn(1), (std::vector<CT>{CT::Subtitle, CT::Text, CT::OneOf, CT::CheckBox, CT::Numeric, CT::Password,
                                         CT::String, CT::OrderedList, CT::Date, CT::Time, CT::Action, CT::Link}));
  for (UINT32 i = 0; i < Page(1).ControlCount; ++i) {
    EXPECT_EQ(Control(1, i).StatementOrdinal, i + 1);
    EXPECT_EQ(Control(1, i).PageIndex, 1);
    EXPECT_EQ(Control(1, i).ListKey, 0);
  }
  EXPECT_EQ(Control(2, 0).StatementOrdinal, 1);  // ordinals count per form
  EXPECT_EQ(Page(1).FormId, 10001);
  EXPECT_EQ(Page(1).TitleStringId,
            2);  // an unknown form set's first page takes its title
  EXPECT_EQ(Page(2).ParentPageIndex, 1);
  const ControlRecord& link = Control(1, 11);
  EXPECT_EQ(link.DestinationPage, 2);
  EXPECT_EQ(link.QuestionId, 10);
  EXPECT_EQ(Control(1, 2).PromptStringId, 10);
  EXPECT_EQ(Control(1, 2).HelpStringId, 11);
  EXPECT_NE(Control(1, 10).Flags & kControlInteractive, 0u);
  EXPECT_NE(Control(1, 4).Flags & kControlResetRequired, 0u);
}

TEST_F(ParseTest, GivesEachControlItsWidthStorageAndDefaults) {
  ASSERT_EQ(Parse(MainForm()), EFI_SUCCESS);
  const ControlRecord& oneOf = Control(1, 2);
  EXPECT_EQ(oneOf.StorageWidth, 1);
  EXPECT_EQ(Defaults(oneOf)[1], 1);  // the option flagged as standard default
  const ControlRecord& box = Control(1, 3);
  EXPECT_EQ(Defaults(box)[0], 1);
  EXPECT_EQ(Defaults(box)[1], 1);
  const ControlRecord& numeric = Control(1, 4);
  ASSERT_EQ(numeric.StorageWidth, 2);
  ASSERT_EQ(numeric.DefaultCount, 2);
  UINT16 manufacturing, standard, firstId, firstValue;
  std::memcpy(&manufacturing, Defaults(numeric), 2);
  std::memcpy(&standard, Defaults(numeric) + 2, 2);
  std::memcpy(&firstId, Defaults(numeric) + 4, 2);
  std::memcpy(&firstValue, Defaults(numeric) + 6, 2);
  EXPECT_EQ(manufacturing, 7);
  EXPECT_EQ(standard, 42);
  EXPECT_EQ(firstId, 0);
  EXPECT_EQ(firstValue, 42);
  EXPECT_EQ(Control(1, 7).StorageWidth,
            4);  // an ordered list holds MaxContainers bytes
  // Every question of the store shares one variable; TEXT and SUBTITLE have
  // none.
  EXPECT_EQ(oneOf.VariableIndex, numeric.VariableIndex);
  EXPECT_EQ(Control(1, 0).VariableIndex, kNoStorageVariable);
}

TEST_F(ParseTest, PointsControlsAtTheOutermostConditionThatEnclosesThem) {
  UINTN suppressed = 0, grayed = 0;
  ASSERT_EQ(Parse(MainForm(&suppressed, &grayed)), EFI_SUCCESS);
  EXPECT_EQ(ConditionOf(Control(1, 4)), At(suppressed));
  EXPECT_EQ(ConditionOf(Control(1, 5)), At(grayed));
  EXPECT_EQ(ConditionOf(Control(1, 6)), nullptr);

  ResetWorkTables();
  IfrBuilder ifr;
  const EFI_GUID other = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
  ifr.FormSet(other, 2).DisableIf(True());
  const UINTN formSetLevel = 0;  // the FORM_SET itself starts at 0
  ifr.Form(1, 3).SuppressIf(False()).Text(4).End().End().End().End();
  ASSERT_EQ(Parse(ifr), EFI_SUCCESS);
  // A condition outside the form governs every control inside it.
  EXPECT_EQ(ConditionOf(Control(1, 0)), At(formSetLevel + 39));
}

TEST_F(ParseTest, LockedMakesLaterControlsReadOnlyAndSwitchMarkerMakesASwitch) {
  constexpr EFI_GUID kSwitch = {0x7FDE1BF0, 0xD936, 0x4E50, {0xAE, 0xF6, 0x56, 0xA1, 0x6D, 0x46, 0x1C, 0xB6}};
  IfrBuilder ifr;
  ifr.FormSet(kBoardFormSet, 2).Form(1, 3);
  ifr.CheckBox({.questionId = 1}).End();
  ifr.CheckBox({.questionId = 2}).Opcode(IfrOpcode::Guid, GuidBytes(kSwitch)).End();
  ifr.Opcode(IfrOpcode::Locked);
  ifr.Text(4);
  ifr.End().End();
  ASSERT_EQ(Parse(ifr), EFI_SUCCESS);
  EXPECT_EQ(TypesOn(1), (std::vector<CT>{CT::CheckBox, CT::MarkedCheckBox, CT::Locked, CT::Text}));
  EXPECT_EQ(Control(1, 1).Flags & kControlReadOnly, 0u);
  EXPECT_EQ(Control(1, 2).Flags & kControlReadOnly, 0u);
  EXPECT_NE(Control(1, 3).Flags & kControlReadOnly, 0u);
}

TEST_F(ParseTest, RecordsEachCheckOnceInEveryPassThatItsQuestionAsksFor) {
  IfrBuilder ifr;
  ifr.FormSet(kBoardFormSet, 2).VarStore(kStoreGuid, kStore, 8, "Setup").Form(1, 3);
  ifr.Numeric({.questionId = 1, .varStoreId = kStore}, 0, 9, 1).InconsistentIf(30, False()).End().End();
  ifr.Numeric({.questionId = 2, .varStoreId = kStore}, 0, 9, 1)
      .InconsistentIf(31, False())
      .End()
      .NoSubmitIf(32, False())
      .End()
      .End();
  ifr.Text(4);
  ifr.End().End();
  ASSERT_EQ(Parse(ifr), EFI_SUCCESS);
  EXPECT_EQ(TypesOn(1), (std::vector<CT>{CT::Numeric, CT::InconsistentCheck, CT::Numeric, CT::InconsistentCheck,
                                         CT::NoSubmitCheck, CT::InconsistentCheck, CT::NoSubmitCheck, CT::Text}));
  const ControlRecord& check = Control(1, 1);
  EXPECT_EQ(OpcodeOf(check), nullptr);
  ASSERT_NE(ConditionOf(check), nullptr);
  EXPECT_EQ(*ConditionOf(check), static_cast<UINT8>(IfrOpcode::InconsistentIf));
  // Ordinals stay unique across the passes.
  for (UINT32 i = 0; i < Page(1).ControlCount; ++i) EXPECT_EQ(Control(1, i).StatementOrdinal, i + 1);
}

TEST_F(ParseTest, GivesListTemplatesANonZeroListKey) {
  IfrBuilder ifr;
  ifr.FormSet(kBoardFormSet, 2).Form(1, 3);
  ifr.SuppressIf(EqIdVal(50, kListTemplateValue)).OneOf({.questionId = 1}).Option(5, 0).End().End();
  ifr.GrayOutIf(Not(EqIdVal(51, kListTemplateValue))).Action({.questionId = 2}).End();
  ifr.SuppressIf(EqIdVal(50, 3)).Action({.questionId = 3}).End();
  ifr.End().End();
  ASSERT_EQ(Parse(ifr), EFI_SUCCESS);
  EXPECT_EQ(Control(1, 0).ListKey, 1);
  EXPECT_EQ(Control(1, 1).ListKey, 2);
  EXPECT_EQ(Control(1, 2).ListKey, 0);
}

TEST_F(ParseTest, ReadsRefreshIntervalsAndRegistersEventGroupRefresh) {
  const EFI_GUID group = {0xABCDEF01, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
  IfrBuilder ifr;
  ifr.FormSet(kBoardFormSet, 2).Form(1, 3);
  for (UINT8 interval : {1, 50, 51, 200}) ifr.Numeric({}, 0, 9, 1).Refresh(interval).End();
  ifr.Numeric({}, 0, 9, 1).Opcode(IfrOpcode::RefreshId, GuidBytes(group)).End();
  ifr.End().End();
  ASSERT_EQ(Parse(ifr), EFI_SUCCESS);
  const UINT32 expected[] = {5, 250, 255, 255};
  for (UINT32 i = 0; i < 4; ++i) EXPECT_EQ((Control(1, i).Flags & kControlRefreshPeriodMask) >> 8, expected[i]);
  EXPECT_NE(Control(1, 4).Flags & kControlRefreshByEvent, 0u);
  EXPECT_EQ(RefreshEventCount(), 1u);
}

TEST_F(ParseTest, RefusesMalformedPackagesWholeAndAddsNothing) {
  auto body = [](IfrBuilder& ifr) { ifr.FormSet(kBoardFormSet, 2).Form(1, 3); };
  struct Case {
    const char* what;
    std::vector<UINT8> ifr;
  };
  IfrBuilder open;
  body(open);
  open.Text(4);
  IfrBuilder zero;
  body(zero);
  zero.Raw({0x03, 0x00}).End().End();
  IfrBuilder shortText;
  body(shortText);
  shortText.Raw({0x03, 0x04, 0x01, 0x00}).End().End();
  IfrBuilder pastEnd;
  body(pastEnd);
  pastEnd.End().End().Raw({0x03, 0x08, 0x01});
  IfrBuilder strayEnd;
  body(strayEnd);
  strayEnd.End().End().Raw({0x29, 0x02});
  IfrBuilder shortFormSet;
  shortFormSet.Raw({0x0E, 0x97}).Raw(GuidBytes(kBoardFormSet)).Raw({2, 0, 0, 0, 1}).Raw({0x29, 0x02});
  const Case cases[] = {{"unclosed scopes", open.Bytes()},         {"zero-length opcode", zero.Bytes()},
                        {"TEXT of four bytes", shortText.Bytes()}, {"opcode past the end", pastEnd.Bytes()},
                        {"END without a scope", strayEnd.Bytes()}, {"class GUID missing", shortFormSet.Bytes()}};
  for (const Case& c : cases) {
    IfrBuilder wrapped;
    wrapped.Raw(c.ifr);
    std::vector<UINT8> package = wrapped.FormsPackage();
    EXPECT_EQ(ParseBytes(package), EFI_INVALID_PARAMETER) << c.what;
    EXPECT_EQ(PageCount(), 0u) << c.what;
    EXPECT_EQ(WorkVariableCount(), 0u) << c.what;
    EXPECT_EQ(ControlArea.Used(), 0u) << c.what;
  }
  std::vector<UINT8> notForms = {8, 0, 0, EFI_HII_PACKAGE_STRINGS, 0, 0, 0, 0};
  EXPECT_EQ(ParseBytes(notForms), EFI_UNSUPPORTED);
  std::vector<UINT8> longerThanItself = {0x40, 0, 0, EFI_HII_PACKAGE_FORMS, 0x29, 0x02};
  EXPECT_EQ(ParseBytes(longerThanItself), EFI_INVALID_PARAMETER);
}

TEST_F(ParseTest, ParsesAThirteenByteRefWithoutReadingPastIt) {
  IfrBuilder ifr;
  ifr.FormSet(kBoardFormSet, 2).Form(1, 3);
  ifr.Opcode(IfrOpcode::Ref, {22, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0});  // question header only
  ifr.End().End();
  ASSERT_EQ(Parse(ifr), EFI_SUCCESS);
  ASSERT_EQ(TypesOn(1), (std::vector<CT>{CT::Link}));
  EXPECT_EQ(Control(1, 0).DestinationPage, kNoDestinationPage);
  EXPECT_EQ(Control(1, 0).QuestionId, 7);
}

TEST_F(ParseTest, SkipsAFormSetOfAnotherClassWithoutAddingAnything) {
  const EFI_GUID otherClass = {0x99999999, 0x1, 0x2, {3, 3, 3, 3, 3, 3, 3, 3}};
  IfrBuilder ifr;
  ifr.FormSet(kBoardFormSet, 2, 0, otherClass).VarStore(kStoreGuid, 1, 4, "Other").Form(1, 3).Text(4).End().End();
  EXPECT_EQ(Parse(ifr), EFI_ABORTED);
  EXPECT_EQ(PageCount(), 0u);
  EXPECT_EQ(WorkVariableCount(), 0u);
}

}  // namespace

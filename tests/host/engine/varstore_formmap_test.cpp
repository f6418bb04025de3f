// Which variable each question's store becomes, and where each form's page
// hangs, over packages written with the IFR builder.
#include <map>
#include <string>

#include "engine/forms_sources.h"
#include "tests/host/engine/parse_fixture.h"

namespace {

using namespace ifr;

std::map<EFI_STRING_ID, std::u16string> strings;

CHAR16* CopyOfString(EFI_HII_HANDLE, EFI_STRING_ID id) {
  auto it = strings.find(id);
  if (it == strings.end()) return nullptr;
  PoolPtr<CHAR16> copy = AllocateZeroed<CHAR16>(it->second.size() + 1);
  for (UINTN i = 0; i < it->second.size(); ++i) copy.Get()[i] = it->second[i];
  return copy.Release();
}

class VarStoreTest : public ParseTest {
 protected:
  void SetUp() override {
    strings = {{40, u"Alpha"}, {41, u"Beta"}, {42, u"Gamma"}};
    Forms.getString = CopyOfString;
  }
  void TearDown() override {
    Forms = {};
    ParseTest::TearDown();
  }
  std::u16string NameOf(UINT32 index) { return std::u16string(WorkVariable(index)->Name); }
};

TEST_F(VarStoreTest, GivesEachNameOfANameValueStoreItsOwnVariable) {
  IfrBuilder ifr;
  ifr.FormSet(kBoardFormSet, 2).VarStoreNameValue(kStoreGuid, 5).Form(1, 3);
  for (EFI_STRING_ID name : {40, 41, 42, 41}) ifr.Numeric({.varStoreId = 5, .varOffset = name}, 0, 9, 1, 1).End();
  ifr.End().End();
  ASSERT_EQ(Parse(ifr), EFI_SUCCESS);
  const UINT32 a = Control(1, 0).VariableIndex, b = Control(1, 1).VariableIndex, c = Control(1, 2).VariableIndex;
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(Control(1, 3).VariableIndex, b);  // a name met again is the same variable
  EXPECT_EQ(NameOf(a), u"Alpha");
  EXPECT_EQ(NameOf(b), u"Beta");
  EXPECT_EQ(NameOf(c), u"Gamma");
  EXPECT_EQ(WorkVariable(c)->Size, 2);
  EXPECT_EQ(WorkVariable(c)->StoreFlags, kVariableNameValue);
}

TEST_F(VarStoreTest, KeepsNameValueAndBufferStoresOfOneGuidApart) {
  IfrBuilder ifr;
  ifr.FormSet(kBoardFormSet, 2).VarStore(kStoreGuid, 1, 16, "Config").VarStoreNameValue(kStoreGuid, 2);
  ifr.VarStoreEfi(kStoreGuid, 3, 7, 4, "Efi").Form(1, 3);
  ifr.Numeric({.varStoreId = 1}, 0, 9, 1).End();
  ifr.Numeric({.varStoreId = 2, .varOffset = 40}, 0, 9, 1).End();
  ifr.Numeric({.varStoreId = 3}, 0, 9, 1).End();
  ifr.End().End();
  ASSERT_EQ(Parse(ifr), EFI_SUCCESS);
  const VariableRecord& buffer = *WorkVariable(Control(1, 0).VariableIndex);
  EXPECT_EQ(std::u16string(buffer.Name), u"Config");  // not wiped by the name/value store
  EXPECT_EQ(buffer.Size, 16);
  EXPECT_EQ(buffer.StoreFlags, 0u);
  EXPECT_EQ(NameOf(Control(1, 1).VariableIndex), u"Alpha");
  const VariableRecord& efi = *WorkVariable(Control(1, 2).VariableIndex);
  EXPECT_EQ(efi.StoreFlags, kVariableUefi);
  EXPECT_EQ(efi.Attributes, 7u);
  EXPECT_EQ(efi.HiiHandle, reinterpret_cast<UINT64>(kPackageHandle));
}

TEST_F(VarStoreTest, LeavesQuestionsWithoutAStoreAwayFromEveryVariable) {
  IfrBuilder ifr;
  ifr.FormSet(kBoardFormSet, 2).Form(1, 3);
  ifr.Numeric({.varStoreId = 0, .varOffset = 0xFFFF}, 0, 9, 1).End();  // no store at all
  ifr.Numeric({.varStoreId = 9}, 0, 9, 1).End();                       // a store that was never declared
  ifr.End().End();
  ASSERT_EQ(Parse(ifr), EFI_SUCCESS);
  EXPECT_EQ(Control(1, 0).VariableIndex, kNoStorageVariable);
  EXPECT_EQ(Control(1, 1).VariableIndex, kNoStorageVariable);
  // The form set's "Setup" record is entry 0 and stays as it was made.
  ASSERT_EQ(WorkVariableCount(), 1u);
  EXPECT_EQ(NameOf(0), u"Setup");
  EXPECT_EQ(WorkVariable(0)->Size, 0);
  EXPECT_EQ(WorkVariable(0)->VarStoreInfo, 0);
}

TEST_F(VarStoreTest, TakesAStaticRecordOfTheSameNameAndSize) {
  VariableRecord known{};
  known.Guid = kStoreGuid;
  std::u16string name = u"Setup";
  name.copy(known.Name, name.size());
  known.Size = 32;
  ASSERT_EQ(AppendVariableRecord(known), EFI_SUCCESS);
  IfrBuilder ifr;
  ifr.FormSet(kBoardFormSet, 2).VarStore(kStoreGuid, 1, 32, "Setup").Form(1, 3);
  ifr.CheckBox({.varStoreId = 1, .varOffset = 3}).End().End().End();
  ASSERT_EQ(Parse(ifr), EFI_SUCCESS);
  EXPECT_EQ(Control(1, 0).VariableIndex, 0u);
  EXPECT_EQ(WorkVariable(0)->HiiHandle, reinterpret_cast<UINT64>(kPackageHandle));
}

class FormMapTest : public ParseTest {};

TEST_F(FormMapTest, HangsReferencedFormsUnderTheirReferrerAndCutsLoops) {
  IfrBuilder ifr;
  ifr.FormSet(kBoardFormSet, 2);
  ifr.Form(1, 3).Ref({}, 2).Ref({}, 4).End();
  ifr.Form(2, 3).Ref({}, 3).Ref({}, 1).End();  // back to the root says nothing
  ifr.Form(3, 3).Ref({}, 5).End();
  ifr.Form(4, 3).Ref({}, 4).End();  // a REF to its own page neither
  ifr.Form(5, 3).Ref({}, 3).End();  // 3 and 5 reference each other
  ifr.Form(6, 3).Text(7).End();     // nothing links to 6
  ifr.End();
  ASSERT_EQ(Parse(ifr), EFI_SUCCESS);
  ASSERT_EQ(PageCount(), 7u);
  EXPECT_EQ(Page(1).ParentPageIndex, DynamicPageParentIndex);
  EXPECT_NE(Page(1).Flags & kPageDynamicTopLevel, 0u);
  EXPECT_EQ(Page(2).ParentPageIndex, 1);
  EXPECT_EQ(Page(4).ParentPageIndex, 1);
  // One of the pair hangs under the form set's root page.
  EXPECT_TRUE((Page(3).ParentPageIndex == 5 && Page(5).ParentPageIndex == 1) ||
              (Page(5).ParentPageIndex == 3 && Page(3).ParentPageIndex == 1));
  // An unlinked form stays inside its set and does not count as another set.
  EXPECT_EQ(Page(6).ParentPageIndex, 1);
  EXPECT_EQ(Page(6).Flags & kPageDynamicTopLevel, 0u);
  EXPECT_EQ(Control(1, 0).DestinationPage, 2);
  EXPECT_EQ(Control(2, 0).DestinationPage, 3);
}

TEST_F(FormMapTest, GrowsForManyReferencesToFormsOutsideTheSet) {
  IfrBuilder ifr;
  ifr.FormSet(kBoardFormSet, 2).Form(1, 3);
  for (EFI_FORM_ID id = 100; id < 160; ++id) ifr.Ref({.questionId = id}, id);
  ifr.Ref({}, 2).End();
  ifr.Form(2, 3).Text(4).End().End();
  ASSERT_EQ(Parse(ifr), EFI_SUCCESS);
  ASSERT_EQ(Page(1).ControlCount, 61u);
  for (UINT32 i = 0; i < 60; ++i) EXPECT_EQ(Control(1, i).DestinationPage, 0) << i;  // no page in this set
  EXPECT_EQ(Control(1, 60).DestinationPage, 2);
  EXPECT_EQ(Page(2).ParentPageIndex, 1);
}

TEST_F(FormMapTest, LinksTheRootPageToTheFirstPageOfEveryFormSet) {
  for (UINT16 n = 0; n < 8; ++n) {
    IfrBuilder ifr;
    EFI_GUID guid = kBoardFormSet;
    guid.Data2 = n;
    ifr.FormSet(guid, 2).ClassGuid(3, n).Form(1, 3).Text(4).End().End();
    ASSERT_EQ(Parse(ifr, reinterpret_cast<EFI_HII_HANDLE>(0x100 + n)), EFI_SUCCESS);
  }
  EXPECT_EQ(RootLinkCount, 8u);
  const auto& root = *PageUnderConstruction(WorkTables.rootPage);
  // One empty entry before each link, two before the eighth.
  ASSERT_EQ(root.ControlCount, 17u);
  EXPECT_EQ(ControlAt(root.ControlOffsets[13])->DestinationPage, 7);
  EXPECT_EQ(root.ControlOffsets[14], 0u);
  EXPECT_EQ(root.ControlOffsets[15], 0u);
  const ControlRecord& eighth = *ControlAt(root.ControlOffsets[16]);
  EXPECT_EQ(TypeOf(eighth), ControlType::Link);
  EXPECT_EQ(eighth.DestinationPage, 8);
  EXPECT_EQ(Page(8).FormSetRow, 7);  // each class its own row
  EXPECT_EQ(WorkTables.formSetOffsets.Count(), 8u);
}

}  // namespace

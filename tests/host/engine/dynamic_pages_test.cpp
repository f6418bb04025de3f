// Forms that drivers add and remove while setup runs, over the board's
// setup data and the fake firmware's HII database, which announces each
// change to the engine's notifications; the event loop's pass applies them.
#include "engine/dynamic_pages.h"

#include "engine/variables.h"
#include "tests/host/engine/rebuild_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;
constexpr EFI_GUID kAddedStore = {0x0D3C6E81, 0x52A9, 0x4B70, {0x9F, 0x14, 0x6B, 0x28, 0xE3, 0x07, 0xC5, 0x9A}};
constexpr EFI_GUID kAddedFormSet = {0x48B1E2D6, 0x7F03, 0x4C95, {0xA2, 0x6D, 0x1E, 0x9C, 0x35, 0x80, 0xB4, 0x27}};

// Two UEFI varstores: "Kept" holds a stored value, "Fresh" none; each
// question's default is 5.
IfrBuilder AddedForms() {
  IfrBuilder ifr;
  ifr.FormSet(kAddedFormSet, 11).VarStoreEfi(kAddedStore, 1, 7, 2, "Kept").VarStoreEfi(kAddedStore, 2, 7, 2, "Fresh");
  ifr.Form(1, 12);
  ifr.OneOf({.prompt = 13, .questionId = 1, .varStoreId = 1, .varOffset = 1}).Option(14, 5).Default(0, 5).End();
  ifr.OneOf({.prompt = 15, .questionId = 2, .varStoreId = 2, .varOffset = 1}).Option(14, 5).Default(0, 5).End();
  ifr.End().End();
  return ifr;
}

class DynamicPagesTest : public RebuildTest {
 protected:
  DynamicPagesTest() {
    Publish(MainForms());
    EXPECT_EQ(ParseAllHiiForms(), EFI_SUCCESS);
    EXPECT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
    fake.Variables().Put(u"Kept", kAddedStore, {0x11, 0x22});
  }
  void TearDown() override {
    DropHiiPackageChanges();
    RebuildTest::TearDown();
  }
  std::optional<Bytes> CachedNamed(std::u16string_view name) {
    for (UINT32 i = 0; i < VariableCount(); ++i) {
      const VariableRecord* record = VariableRecordAt(i);
      if (record->Guid != kAddedStore || std::u16string_view(reinterpret_cast<const char16_t*>(record->Name)) != name)
        continue;
      const VariableCacheEntry& entry = VariableCache[i];
      return Bytes(entry.Buffer, entry.Buffer + entry.Size);
    }
    return std::nullopt;
  }
};

TEST_F(DynamicPagesTest, AnAddedFormSetBecomesAPageAndKeepsItsStoredValues) {
  const UINT32 pages = SetupData.PageTable->Count;
  const UINT64 counted = DynamicPageCount();
  const EFI_HII_HANDLE added = Publish(AddedForms());
  EXPECT_TRUE(PagesOf(added).empty());  // nothing changes before the loop's pass
  ProcessHiiPackageChanges();
  ASSERT_EQ(PagesOf(added).size(), 1u);
  EXPECT_EQ(SetupData.PageTable->Count, pages + 1);
  EXPECT_EQ(DynamicPageCount(), counted + 1);
  // The stored value stays; only the variable that no store held takes the
  // forms' default.
  EXPECT_EQ(CachedNamed(u"Kept"), (Bytes{0x11, 0x22}));
  EXPECT_EQ(CachedNamed(u"Fresh"), (Bytes{0, 5}));
  // The pages that were there keep their indices.
  EXPECT_EQ(Page(1).FormId, kMainForm);
}

TEST_F(DynamicPagesTest, ARemovedFormSetStopsBeingAPage) {
  const EFI_HII_HANDLE added = Publish(AddedForms());
  ProcessHiiPackageChanges();
  ASSERT_EQ(PagesOf(added).size(), 1u);
  const UINT64 counted = DynamicPageCount();
  ASSERT_EQ(fake.HiiDatabase().RemovePackageList(added), EFI_SUCCESS);
  ProcessHiiPackageChanges();
  EXPECT_TRUE(PagesOf(added).empty());
  EXPECT_EQ(DynamicPageCount(), counted - 1);
  EXPECT_EQ(FinishDynamicPageUpdate(), EFI_SUCCESS);
  EXPECT_FALSE(HiiChangePendingFlag);
}

TEST_F(DynamicPagesTest, AListAddedAndRemovedBeforeThePassLeavesNoTrace) {
  const UINT32 pages = SetupData.PageTable->Count;
  const UINT64 counted = DynamicPageCount();
  const EFI_HII_HANDLE added = Publish(AddedForms());
  ASSERT_EQ(fake.HiiDatabase().RemovePackageList(added), EFI_SUCCESS);
  ProcessHiiPackageChanges();
  EXPECT_EQ(SetupData.PageTable->Count, pages);
  EXPECT_EQ(DynamicPageCount(), counted);
  EXPECT_FALSE(HiiChangePendingFlag);
}

}  // namespace

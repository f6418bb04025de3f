// The defaults of one default store for a page, as a reset button loads
// them: declared values by store id, and DEFAULT expressions evaluated now.
#include "engine/forms_sources.h"
#include "engine/setup_actions.h"
#include "engine/variables.h"
#include "tests/host/engine/rebuild_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;
constexpr EFI_GUID kFormSet = {0x5E2A7C10, 0x3B84, 0x4F6D, {0x91, 0x0A, 0x6C, 0x3E, 0x28, 0xD5, 0x47, 0xB1}};
constexpr EFI_GUID kStore = {0x71C3E6A2, 0x04B9, 0x4D58, {0x8E, 0x2F, 0x13, 0x5A, 0xC7, 0x60, 0x9D, 0x84}};
constexpr EFI_DEFAULT_ID kStandard = 0;
constexpr EFI_DEFAULT_ID kManufacturing = 1;

// A one-of with a default per store, and a numeric whose default is the
// VALUE expression 2 + 7 in the DEFAULT's scope.
IfrBuilder DefaultsForms() {
  IfrBuilder ifr;
  ifr.FormSet(kFormSet, 11).VarStoreEfi(kStore, 1, 7, 2, "Values");
  ifr.Form(1, 12);
  ifr.OneOf({.prompt = 13, .questionId = 1, .varStoreId = 1, .varOffset = 0})
      .Option(14, 5)
      .Option(15, 7)
      .Default(kStandard, 5)
      .Default(kManufacturing, 7)
      .End();
  ifr.Numeric({.prompt = 16, .questionId = 2, .varStoreId = 1, .varOffset = 1}, 0, 100, 1);
  ifr.Opcode(IfrOpcode::Default, {kManufacturing, 0, static_cast<UINT8>(IfrValueType::Ref)}, true)
      .Value(ifr::Binary(IfrOpcode::Add, ifr::Uint8(2), ifr::Uint8(7)))
      .End();
  ifr.End();
  ifr.End().End();
  return ifr;
}

class PageDefaultsTest : public RebuildTest {
 protected:
  void SetUp() override {
    fake.Variables().Put(u"Values", kStore, {0, 0});
    handle_ = Publish(DefaultsForms());
    ASSERT_EQ(ParseAllHiiForms(), EFI_SUCCESS);
    ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
    ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
    const std::vector<UINT32> pages = PagesOf(handle_);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(FindPageControl(pages[0], 0, &first_), EFI_SUCCESS);
    ASSERT_EQ(FindPageControl(pages[0], 1, &numeric_), EFI_SUCCESS);
  }
  Bytes Cached(const VariableCacheEntry* cache) const {
    const VariableCacheEntry& entry = cache[first_->VariableIndex];
    return Bytes(entry.Buffer, entry.Buffer + entry.Size);
  }

  EFI_HII_HANDLE handle_ = nullptr;
  ControlRecord* first_ = nullptr;
  ControlRecord* numeric_ = nullptr;
};

TEST_F(PageDefaultsTest, EvaluatesTheDefaultExpressionOfAQuestion) {
  UINT8 value[128] = {};
  EXPECT_EQ(EvaluateDefaultExpression(*numeric_, value), 1);
  EXPECT_EQ(value[0], 9);
  EXPECT_EQ(EvaluateDefaultExpression(*first_, value), 0);  // declared values only
}

TEST_F(PageDefaultsTest, LoadsTheDefaultsOfTheAskedStore) {
  ASSERT_EQ(LoadPageDefaults(*first_, kStandard), EFI_SUCCESS);
  EXPECT_EQ(Cached(VariableCache), (Bytes{5, 9}));
  ASSERT_EQ(LoadPageDefaults(*first_, kManufacturing), EFI_SUCCESS);
  EXPECT_EQ(Cached(VariableCache), (Bytes{7, 9}));
  // Expression defaults of that store become standard defaults too.
  EXPECT_EQ(Cached(StandardDefaultsCache)[1], 9);
}

TEST_F(PageDefaultsTest, APageWithoutAPackageHasNoDefaults) {
  ControlRecord orphan = *first_;
  orphan.PageIndex = 0;  // the root page
  EXPECT_EQ(LoadPageDefaults(orphan, kStandard), EFI_UNSUPPORTED);
}

}  // namespace

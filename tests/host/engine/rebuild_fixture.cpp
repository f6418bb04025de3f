/*
 * Sets up and tears down the state in which the rebuild of the form tables is tested. The
 * constructor puts the board's setup data into the fake volume, loads it and binds the engine's
 * tables to it; tests then publish form sets and read back the resulting pages. The engine keeps
 * its state in globals, so TearDown gives back by hand what the constructor and the test left
 * there.
 */
#include "tests/host/engine/rebuild_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "engine/expression_stack.h"
#include "engine/forms_sources.h"
#include "engine/refresh_events.h"
#include "engine/variables.h"
#include "tests/firmware/fv_section_builder.h"
#include "tests/firmware/hii_package_list_builder.h"

using namespace ifr;
using Bytes = std::vector<UINT8>;

namespace {

constexpr EFI_GUID kListGuid = {0x51D2A7C3, 0x0E64, 0x4B88, {0xA3, 0x19, 0x7C, 0x2F, 0x60, 0xD4, 0x8E, 0x15}};

Bytes BoardBlob() {
  std::ifstream file(NORV_SETUP_DATA_BLOB, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

IfrBuilder MainForms() {
  IfrBuilder ifr;
  ifr.FormSet(kMainFormSet, 1).ClassGuid(3, 1).ClassGuid(4, 0);
  ifr.Form(kMainForm, 2).Ref({.prompt = 3, .questionId = 1}, kAdvancedForm).End();
  // The checkbox opens a scope of its own, hence two End calls after it, for the question and for
  // the form; the End below closes the form set.
  ifr.Form(kAdvancedForm, 4).CheckBox({.prompt = 5, .questionId = 2, .varOffset = 0}).End().End();
  ifr.End();
  return ifr;
}

// Text 13 sits under a condition that is constantly true and text 14 outside it, so the form has
// one suppressed and one plain statement.
IfrBuilder OtherForms() {
  IfrBuilder ifr;
  ifr.FormSet(kOtherFormSet, 11).Form(1, 12);
  ifr.SuppressIf(True()).Text(13).End();
  ifr.Text(14);
  ifr.End().End();
  return ifr;
}

RebuildTest::RebuildTest() {
  savedServices_ = EngineServices;
  EngineServices = LibraryServices;
  PutFreeformSection(fake.Volume(), FakeFirmware::kDriverFile, kSetupDataSectionGuid, BoardBlob());
  EXPECT_EQ(LoadSetupDataBlob(fake.ImageHandle()), EFI_SUCCESS);
  BindSetupDataTables();
  BindVariableSources();
  BindFormsSources();
}

void RebuildTest::TearDown() {
  // The caches may have been sized by either count, so the larger one is used, and it is read
  // before CacheEntries is cleared.
  const UINT32 entries = std::max(VariableCount(), Rebuild.CacheEntries);
  FreeCacheArray(&VariableCache, entries);
  FreeCacheArray(&StandardDefaultsCache, entries);
  FreeCacheArray(&ManufacturingDefaultsCache, entries);
  FreeVariableSnapshot();
  Rebuild.CacheEntries = 0;
  ReleaseExpressionStacks();
  IgnoreStatus(ResetToStaticSetupData());
  ReleaseRefreshEventTable();
  // Blob points just past the 16-byte subtype GUID that heads the section, while the pool needs
  // the start address of the block.
  FreePoolBlock(StaticSetup.Blob - sizeof(EFI_GUID));  // the section as it was read
  SetupData = {};
  StaticSetup = {};
  Forms = {};
  EngineServices = savedServices_;
  FirmwareTest::TearDown();
}

EFI_HII_HANDLE RebuildTest::Publish(const IfrBuilder& ifr) {
  EFI_GUID guid = kListGuid;
  guid.Data1 += static_cast<UINT32>(++published_);  // each list its own GUID
  const Bytes list = HiiPackageListBuilder(guid).Forms(ifr.Bytes()).Build();
  EFI_HII_HANDLE handle = nullptr;
  EXPECT_EQ(fake.HiiDatabase().NewPackageList(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                                              nullptr, &handle),
            EFI_SUCCESS);
  return handle;
}

PageRecord& RebuildTest::Page(UINT32 index) {
  PageRecord* page = nullptr;
  EXPECT_EQ(FindPage(index, &page), EFI_SUCCESS);
  return *page;
}

std::vector<UINT32> RebuildTest::PagesOf(EFI_HII_HANDLE handle) {
  std::vector<UINT32> pages;
  PageRecord* page = nullptr;
  for (UINT32 i = 0; !EFI_ERROR(FindPage(i, &page)); ++i) {
    if (page->HiiHandle == reinterpret_cast<UINT64>(handle)) pages.push_back(i);
  }
  return pages;
}

UINT64 RebuildTest::DynamicPageCount() {
  auto bytes = fake.Variables().Data(u"DynamicPageCount", kDynamicPageCountGuid);
  // All bits set stands for a missing variable or one of the wrong size, so neither can pass for a
  // stored count of 0.
  UINT64 count = ~UINT64{0};
  if (bytes && bytes->size() == sizeof(count)) __builtin_memcpy(&count, bytes->data(), sizeof(count));
  return count;
}

#include <gtest/gtest.h>

#include <vector>

#include "engine/legacy_order.h"
#include "engine/user_defaults.h"
#include "platform/owned.h"
#include "tests/host/engine/variables_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;

Bytes Text(const char* text) { return Bytes(text, text + __builtin_strlen(text) + 1); }

TEST_F(VariablesTest, CacheLoadsFromStoresAndEditsStayInIt) {
  fake.Variables().Put(u"Setup", kSetupGuid, {1, 2, 3, 4, 5, 6, 7, 8});
  fake.Variables().Put(u"PlatformLang", kGlobalGuid, Text("fr-FR"));
  ServeStore({0xA0, 0xA1, 0xA2, 0xA3});
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  EXPECT_EQ(Cached(kSetup), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Cached(kStore), (Bytes{0xA0, 0xA1, 0xA2, 0xA3}));
  EXPECT_EQ(Cached(2), Bytes());

  const UINTN writes = fake.Variables().Writes();
  const UINT8 value = 0x55;
  ASSERT_EQ(SetVariableBytes(kSetup, 1, 1, &value), EFI_SUCCESS);
  ASSERT_EQ(SetVariableBytes(kStore, 2, 1, &value), EFI_SUCCESS);
  EXPECT_EQ(Cached(kSetup), (Bytes{1, 0x55, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Stored(u"Setup", kSetupGuid), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(fake.Variables().Writes(), writes);
  EXPECT_TRUE(routed.empty());
  EXPECT_EQ(Changes.ValueEditedFlag, 1);
  // The IFR readers see the edit through their source.
  BindVariableSources();
  UINT8 seen = 0;
  ASSERT_EQ(Forms.variableBytes(kSetup, 1, 1, &seen, false), EFI_SUCCESS);
  EXPECT_EQ(seen, 0x55);

  const Bytes setup = Cached(kSetup);
  ASSERT_EQ(WriteVariableToStore(kSetup, setup.data(), setup.size()), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"Setup", kSetupGuid), setup);
  const Bytes store = Cached(kStore);
  ASSERT_EQ(WriteVariableToStore(kStore, store.data(), store.size()), EFI_SUCCESS);
  ASSERT_EQ(routed.size(), 1u);
  EXPECT_EQ(routed[0], Header(u"Store") + u"&OFFSET=0&WIDTH=4&VALUE=A355A1A0");
}

TEST_F(VariablesTest, ByteAccessZeroFillsAndGrows) {
  fake.Variables().Put(u"Setup", kSetupGuid, {1, 2, 3});
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  struct Case {
    UINTN offset;
    UINTN width;
    Bytes read;
  };
  const Case reads[] = {{0, 2, {1, 2}}, {2, 3, {3, 0, 0}}, {3, 2, {0, 0}}, {40, 1, {0}}};
  for (const Case& c : reads) {
    Bytes out(c.width, 0xEE);
    ASSERT_EQ(GetVariableBytes(kSetup, c.offset, c.width, out.data(), false), EFI_SUCCESS);
    EXPECT_EQ(out, c.read) << c.offset;
  }
  const UINT8 value[] = {9, 9};
  ASSERT_EQ(SetVariableBytes(kSetup, 5, 2, value), EFI_SUCCESS);
  EXPECT_EQ(Cached(kSetup), (Bytes{1, 2, 3, 0, 0, 9, 9}));

  UINT8 out = 0;
  EXPECT_EQ(GetVariableBytes(2, 0, 1, &out, false), EFI_INVALID_PARAMETER);
  ASSERT_EQ(SetVariableBytes(2, 2, 1, value), EFI_SUCCESS);
  EXPECT_EQ(Cached(2), (Bytes{0, 0, 9}));
  EXPECT_EQ(SetVariableBytes(kCount, 0, 1, value), EFI_INVALID_PARAMETER);
  EXPECT_EQ(SetVariableBytes(kSetup, 0, 0, value), EFI_INVALID_PARAMETER);
}

TEST_F(VariablesTest, LanguageIsAPositionOfTheWidthAsked) {
  fake.Variables().Put(u"PlatformLang", kGlobalGuid, Text("de-DE"));
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  struct {
    UINT8 position;
    UINT8 guard;
  } narrow = {0xEE, 0xEE};
  ASSERT_EQ(GetVariableBytes(kLanguage, 0, 1, &narrow.position, false), EFI_SUCCESS);
  EXPECT_EQ(narrow.position, 2);
  EXPECT_EQ(narrow.guard, 0xEE);
  UINT16 wide = 0xEEEE;
  ASSERT_EQ(GetVariableBytes(kLanguage, 0, 2, &wide, false), EFI_SUCCESS);
  EXPECT_EQ(wide, 2);

  const UINT16 french = 1;
  ASSERT_EQ(SetVariableBytes(kLanguage, 0, 2, &french), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"PlatformLang", kGlobalGuid), Text("fr-FR"));
  EXPECT_EQ(Cached(kLanguage), Text("fr-FR"));

  const UINT16 beyond = 3;
  EXPECT_EQ(SetVariableBytes(kLanguage, 0, 2, &beyond), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Stored(u"PlatformLang", kGlobalGuid), Text("fr-FR"));
  EXPECT_EQ(Cached(kLanguage), Text("fr-FR"));
}

TEST_F(VariablesTest, StoreRulesOfTheFlags) {
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  const UINT8 bytes[] = {4, 3, 2, 1};
  ASSERT_EQ(SetVariableBytes(kScratch, 0, 4, bytes), EFI_SUCCESS);
  EXPECT_EQ(Changes.ValueEditedFlag, 0);  // 17 is one of the quiet variables
  UINTN size = 0;
  PoolPtr<UINT8> copy(ReadVariableFromStore(kScratch, &size));
  ASSERT_TRUE(copy);
  EXPECT_EQ(Bytes(copy.Get(), copy.Get() + size), (Bytes{4, 3, 2, 1}));

  At(kSetup).StoreFlags |= kVariableNeverWritten;
  const UINTN writes = fake.Variables().Writes();
  EXPECT_EQ(WriteVariableToStore(kSetup, bytes, 4), EFI_SUCCESS);
  EXPECT_EQ(fake.Variables().Writes(), writes);
  EXPECT_EQ(WriteVariableToStore(kSetup, nullptr, 4), EFI_INVALID_PARAMETER);
}

TEST_F(VariablesTest, FailedWriteKeepsTheCache) {
  fake.Variables().Put(u"Setup", kSetupGuid, {1, 2});
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  const UINT8 value = 7;
  ASSERT_EQ(SetVariableBytes(kSetup, 0, 1, &value), EFI_SUCCESS);
  fake.FailVariableWrite(1);
  const Bytes edited = Cached(kSetup);
  EXPECT_EQ(WriteVariableToStore(kSetup, edited.data(), edited.size()), EFI_DEVICE_ERROR);
  EXPECT_EQ(Cached(kSetup), edited);
  EXPECT_EQ(Stored(u"Setup", kSetupGuid), (Bytes{1, 2}));
}

TEST_F(VariablesTest, SourceFillsOnlyWhatNoStoreHolds) {
  fake.Variables().Put(u"Setup", kSetupGuid, {1, 2});
  ASSERT_EQ(ReloadVariableCache(&StandardDefaultsCache, nullptr), EFI_SUCCESS);
  const UINT8 value[] = {5, 5};
  ASSERT_EQ(CopyCacheBytes(true, StandardDefaultsCache, 2, 0, 2, const_cast<UINT8*>(value)), EFI_SUCCESS);
  ASSERT_EQ(CopyCacheBytes(true, StandardDefaultsCache, kSetup, 0, 2, const_cast<UINT8*>(value)), EFI_SUCCESS);
  ASSERT_EQ(ReloadVariableCache(&VariableCache, StandardDefaultsCache), EFI_SUCCESS);
  EXPECT_EQ(Cached(kSetup), (Bytes{1, 2}));
  EXPECT_EQ(Cached(2), (Bytes{5, 5}));

  UINTN size = 1;
  PoolPtr<UINT8> part(GetCachedVariableCopy(kSetup, &size));
  ASSERT_TRUE(part);
  EXPECT_EQ(size, 1u);
  size = 0;
  PoolPtr<UINT8> whole(GetCachedVariableCopy(kSetup, &size));
  EXPECT_EQ(size, 2u);
  size = 0;
  EXPECT_EQ(GetCachedVariableCopy(kScratch, &size), nullptr);
}

TEST_F(VariablesTest, UserDefaultsRoundTripAndFollowAMovedVariable) {
  fake.Variables().Put(u"Setup", kSetupGuid, {1, 2, 3, 4, 5, 6, 7, 8});
  ServeStore({0xA0, 0xA1, 0xA2, 0xA3});
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  ASSERT_EQ(SaveUserDefaults(), EFI_SUCCESS);
  const Bytes image = Stored(u"UserDefaults", kSetupGuid);
  ASSERT_GE(image.size(), 4u);
  // Every variable but the six that never belong has a record, loaded or not.
  EXPECT_EQ(image[0], kCount - 6);
  EXPECT_EQ(image.size(), 4 + (kCount - 6) * kUserDefaultsHeaderSize + 8 + 4);

  const UINT8 zero[8] = {};
  ASSERT_EQ(SetVariableBytes(kSetup, 0, 8, zero), EFI_SUCCESS);
  ASSERT_EQ(SetVariableBytes(kStore, 0, 4, zero), EFI_SUCCESS);
  // The store moves to another index; the search on size, GUID and name finds it.
  std::swap(At(kStore), At(15));
  std::swap(VariableCache[kStore], VariableCache[15]);
  RestoreUserDefaults();
  EXPECT_EQ(Cached(kSetup), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Cached(15), (Bytes{0xA0, 0xA1, 0xA2, 0xA3}));
  EXPECT_EQ(Changes.ResetNeededFlag, 1);
}

Bytes UserDefaultsImage(UINT32 count, std::initializer_list<std::pair<UINT16, UINTN>> records, std::u16string_view name,
                        const EFI_GUID& guid) {
  Bytes image(4);
  __builtin_memcpy(image.data(), &count, 4);
  for (auto [size, data] : records) {
    Bytes head(kUserDefaultsHeaderSize, 0);
    const UINT32 index = 0;
    __builtin_memcpy(head.data(), &index, 4);
    __builtin_memcpy(head.data() + 4, &size, 2);
    __builtin_memcpy(head.data() + 6, &guid, 16);
    __builtin_memcpy(head.data() + 22, name.data(), name.size() * 2);
    image.insert(image.end(), head.begin(), head.end());
    image.insert(image.end(), data, 0x77);
  }
  return image;
}

TEST_F(VariablesTest, DamagedUserDefaultsAreBoundedByTheImage) {
  fake.Variables().Put(u"Setup", kSetupGuid, {1, 2});
  struct Case {
    Bytes image;
    Bytes setup;
  };
  const Case cases[] = {
      // A count far beyond the records, and a size that runs past the end.
      {UserDefaultsImage(0xFFFFFFFF, {{8, 8}, {0xFFFF, 3}}, u"Setup", kSetupGuid), Bytes(8, 0x77)},
      // The size claims more than the image holds: nothing is copied.
      {UserDefaultsImage(1, {{8, 2}}, u"Setup", kSetupGuid), Bytes{1, 2}},
      {Bytes{5, 0}, Bytes{1, 2}},
  };
  for (const Case& c : cases) {
    fake.Variables().Put(u"UserDefaults", kSetupGuid, c.image);
    ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
    At(kSetup).Size = 8;  // the record matches by the table's size, the cached value is shorter
    RestoreUserDefaults();
    EXPECT_EQ(Cached(kSetup), c.setup);
  }
}

TEST(LegacyGroups, WalkStopsAtAGroupThatRunsPastTheValue) {
  struct Case {
    Bytes value;
    std::vector<UINT16> entries;
  };
  const Case cases[] = {
      {{2, 0, 0, 0, 6, 0, 1, 0, 2, 1, 5, 0, 0, 0, 4, 0, 3, 0}, {1, 0x102, 3}},
      // Second group claims 8 bytes where 4 remain.
      {{2, 0, 0, 0, 4, 0, 1, 0, 5, 0, 0, 0, 8, 0, 3, 0, 4, 0}, {1}},
      {{2, 0, 0, 0, 0, 0, 1, 0}, {}},
      {{2, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    Bytes value = c.value;
    std::vector<UINT16> seen;
    ForEachLegacyGroupEntry(std::span<UINT8>(value), [&](UINT16& device) { seen.push_back(device); });
    EXPECT_EQ(seen, c.entries);
  }
}

}  // namespace

namespace {

TEST_F(VariablesTest, GrownTableReadsItsNewVariables) {
  fake.Variables().Put(u"Setup", kSetupGuid, {1, 2});
  ServeStore({1, 2, 3, 4});
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  ASSERT_EQ(ReloadVariableCache(&StandardDefaultsCache, nullptr), EFI_SUCCESS);
  const UINT8 edit = 9;
  ASSERT_EQ(SetVariableBytes(kSetup, 0, 1, &edit), EFI_SUCCESS);
  // Forms added at run time bring the last two variables.
  SetupData.VariableTable->Count = kStore;
  auto shrunk = [](VariableCacheEntry*& cache) {
    for (UINT32 i = kStore; i < kCount; ++i) IgnoreStatus(FreePoolAndClear(&cache[i].Buffer));
  };
  shrunk(VariableCache);
  shrunk(StandardDefaultsCache);
  SetupData.VariableTable->Count = kCount;
  ASSERT_EQ(ResizeVariableCaches(0, kStore), EFI_SUCCESS);
  EXPECT_EQ(Cached(kSetup), (Bytes{9, 2}));
  EXPECT_EQ(Cached(kStore), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(Bytes(StandardDefaultsCache[kStore].Buffer, StandardDefaultsCache[kStore].Buffer + 4), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(ResizeVariableCaches(0, kCount), EFI_SUCCESS);
}

}  // namespace

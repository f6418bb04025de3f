#include <gtest/gtest.h>

#include <vector>

#include "engine/forms_sources.h"
#include "engine/ifr.h"
#include "engine/legacy_order.h"
#include "tests/host/engine/nvar_builder.h"
#include "tests/host/engine/variables_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;

constexpr UINT32 kPassword = 5;
constexpr UINT32 kBootOrder = 7;
constexpr UINT32 kLegacyOrder = 8;

// One page of the driver's forms with three check boxes: one on "Setup" at
// offset 2, one without storage and one on the language.
class DefaultsTest : public VariablesTest {
 protected:
  struct Control {
    UINT32 variable;
    UINT8 manufacturing;
    UINT8 standard;
  };
  static constexpr UINTN kOpcodeSize = 14;
  // Records start on 8-byte boundaries, as the parser lays them out.
  static constexpr UINTN kControlSize = (ControlRecordSize(1, 0) + 7) & ~UINTN{7};

  DefaultsTest() {
    // CHECKBOX: header, prompt, help, question id, varstore id 1, offset 2.
    opcodes_ = {0x06, kOpcodeSize, 1, 0, 2, 0, 1, 0, 1, 0, 2, 0, 0, 0};
    Forms.packageBytesFrom = [](const UINT8* opcode) { return ByteSpan(opcode, kOpcodeSize); };
    const Control controls[] = {{kSetup, 0x11, 0x22}, {kNoStorageVariable, 0x33, 0x44}, {kLanguage, 0x55, 0x66}};
    controlArea_.assign(3 * kControlSize, 0);
    pageArea_.assign(64 + PageRecordSize(3), 0);
    auto* page = reinterpret_cast<PageRecord*>(pageArea_.data() + 16);
    page->HiiHandle = kPackageList;
    page->ControlCount = 3;
    for (UINT32 k = 0; k < 3; ++k) {
      auto* c = reinterpret_cast<ControlRecord*>(controlArea_.data() + k * kControlSize);
      c->HiiHandle = kPackageList;
      c->Type = static_cast<UINT16>(ControlType::CheckBox);
      c->VariableIndex = controls[k].variable;
      c->StorageWidth = c->DefaultWidth = 1;
      c->Opcode = AddressOf(opcodes_.data());
      reinterpret_cast<UINT8*>(c + 1)[0] = controls[k].manufacturing;
      reinterpret_cast<UINT8*>(c + 1)[1] = controls[k].standard;
      page->ControlOffsets[k] = static_cast<UINT32>(k * kControlSize);
    }
    const UINT32 pages[] = {1, 16};
    __builtin_memcpy(pageArea_.data(), pages, sizeof(pages));
    SetupData.PageRecordArea = pageArea_.data();
    SetupData.PageTable = reinterpret_cast<CountedTable*>(pageArea_.data());
    SetupData.ControlArea = controlArea_.data();
    fake.Variables().Put(u"Setup", kSetupGuid, Bytes(8, 0));
  }

  ControlRecord& Record(UINT32 k) { return *reinterpret_cast<ControlRecord*>(controlArea_.data() + k * kControlSize); }
  Bytes Standard(UINT32 index) const { return Of(StandardDefaultsCache, index); }
  Bytes Manufacturing(UINT32 index) const { return Of(ManufacturingDefaultsCache, index); }
  static Bytes Of(const VariableCacheEntry* cache, UINT32 index) {
    if (cache == nullptr || cache[index].Buffer == nullptr) return {};
    return {cache[index].Buffer, cache[index].Buffer + cache[index].Size};
  }
  void TearDown() override {
    IgnoreStatus(FreePoolAndClear(&SetupEntryLanguage.Buffer));
    SetupEntryLanguage.Size = 0;
    VariablesTest::TearDown();
  }

 private:
  alignas(8) Bytes opcodes_;
  Bytes controlArea_;
  Bytes pageArea_;
};

TEST_F(DefaultsTest, FormsGiveDefaultsOnlyToTheirOwnVariable) {
  fake.Variables().Put(u"PlatformLang", kGlobalGuid, {'f', 'r', '-', 'F', 'R', 0});
  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  EXPECT_EQ(Standard(kSetup), (Bytes{0, 0, 0x22, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Manufacturing(kSetup), (Bytes{0, 0, 0x11, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Standard(kLanguage), (Bytes{'f', 'r', '-', 'F', 'R', 0}));
  EXPECT_EQ(Bytes(SetupEntryLanguage.Buffer, SetupEntryLanguage.Buffer + SetupEntryLanguage.Size),
            (Bytes{'f', 'r', '-', 'F', 'R', 0}));
  EXPECT_EQ(Stored(u"Setup", kSetupGuid), Bytes(8, 0));
}

// Lock, check and rule records (and kinds unknown here) lie among the
// questions with a layout of their own: the bytes where a question keeps
// its default width are other data, and taken as a width they would grow
// "Setup" past its end.
TEST_F(DefaultsTest, RecordsThatAreNoQuestionsGiveNoDefault) {
  for (const ControlType type : {ControlType::Locked, ControlType::InconsistentCheck, ControlType::NoSubmitCheck,
                                 ControlType::Rule, static_cast<ControlType>(0x20)}) {
    SCOPED_TRACE(static_cast<int>(type));
    Record(0).Type = static_cast<UINT16>(type);
    Record(0).DefaultWidth = 0xAFAF;
    ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
    EXPECT_EQ(Standard(kSetup), Bytes(8, 0));
    EXPECT_EQ(Manufacturing(kSetup), Bytes(8, 0));
  }
}

TEST_F(DefaultsTest, ChainedStdDefaultsOverrideTheFormsAndABadChecksumIsIgnored) {
  NvarBuilder image;
  const UINTN first = image.Add(u"Setup", kSetupGuid, Bytes(8, 1), {.inlineGuid = false});
  image.Update(first, {7, 7, 7, 7});
  image.Add(u"FillerC", kSetupGuid, {9, 9}, {.checksum = true, .badChecksum = true});
  fake.Variables().Put(u"StdDefaults", kDefaultsImageGuid, image.Build());
  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  // The update is shorter than the value: it is copied over its start.
  EXPECT_EQ(Standard(kSetup), (Bytes{7, 7, 7, 7, 0, 0, 0, 0}));
  EXPECT_EQ(Manufacturing(kSetup), (Bytes{0, 0, 0x11, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Standard(2), Bytes());
}

TEST_F(DefaultsTest, AnImageRecordWithABadChecksumLeavesTheFormsDefault) {
  NvarBuilder image;
  image.Add(u"Setup", kSetupGuid, Bytes(8, 1), {.checksum = true, .badChecksum = true});
  fake.Variables().Put(u"StdDefaults", kDefaultsImageGuid, image.Build());
  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  EXPECT_EQ(Standard(kSetup), (Bytes{0, 0, 0x22, 0, 0, 0, 0, 0}));
}

TEST_F(DefaultsTest, PagesAndTheFixedVarStoreAreFoundByPosition) {
  PageRecord* page = nullptr;
  ASSERT_EQ(GetPageRecord(0, &page), EFI_SUCCESS);
  EXPECT_EQ(page->ControlCount, 3u);
  EXPECT_EQ(GetPageRecord(1, &page), EFI_INVALID_PARAMETER);
  EXPECT_FALSE(PageHasFlag10(0));
  page->Flags |= kPageModal;
  EXPECT_TRUE(PageHasFlag10(0));

  UINT32 index = 0;
  EXPECT_EQ(FindVariableByVarStoreId(1, &index), nullptr);
  At(9).VarStoreId = kFixedVarStoreId;
  EXPECT_EQ(FindVariableByVarStoreId(1, &index), &At(9));
  EXPECT_EQ(index, 9u);
}

TEST_F(DefaultsTest, PasswordsSurviveTheDefaultsImage) {
  Bytes stored(81, 'P');
  stored[80] = 1;
  fake.Variables().Put(u"FillerF", kSetupGuid, stored);
  NvarBuilder image;
  image.Add(u"FillerF", kSetupGuid, Bytes(81, 'D'));
  fake.Variables().Put(u"MfgDefaults", kDefaultsImageGuid, image.Build());
  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  Bytes expected(80, 'P');
  expected.push_back('D');
  EXPECT_EQ(Manufacturing(kPassword), expected);
  EXPECT_EQ(Standard(kPassword), stored);
}

TEST_F(DefaultsTest, OrdersComeFromTheirOwnDefaults) {
  fake.Variables().Put(u"BootOrder", kGlobalGuid, {1, 0, 2, 0});
  fake.Variables().Put(u"DefaultBootOrder", kDefaultBootOrderGuid, {2, 0, 1, 0});
  fake.Variables().Put(u"LegacyDevOrder", kGlobalGuid, {2, 0, 0, 0, 4, 0, 1, 0});
  fake.Variables().Put(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid, {2, 0, 0, 0, 4, 0, 1, 0});
  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  EXPECT_EQ(Standard(kBootOrder), (Bytes{2, 0, 1, 0}));
  EXPECT_EQ(Manufacturing(kBootOrder), Bytes());
  // No Legacy BIOS on this firmware: the legacy default stays empty.
  EXPECT_EQ(Standard(kLegacyOrder), Bytes());
}

TEST_F(DefaultsTest, OutOfPoolIsReported) {
  fake.FailAllocation(1);
  EXPECT_EQ(BuildDefaultCaches(), EFI_OUT_OF_RESOURCES);
}

TEST(LegacyDefaults, GroupsFollowTheStoredOrder) {
  // Groups: type, length (itself and the entries), entries.
  const Bytes floppy = {1, 0, 0, 0, 4, 0, 0x10, 0};
  const Bytes disk = {2, 0, 0, 0, 6, 0, 0x20, 0, 0x21, 0};
  const Bytes cdrom = {3, 0, 0, 0, 4, 0, 0x30, 0};
  auto join = [](std::initializer_list<Bytes> groups) {
    Bytes out;
    for (const Bytes& g : groups) out.insert(out.end(), g.begin(), g.end());
    return out;
  };
  struct Case {
    Bytes stored;
    Bytes defaults;
    bool sameKind;
    Bytes result;
  };
  const Case cases[] = {
      {join({cdrom, disk, floppy}), join({floppy, disk, cdrom}), true, join({cdrom, disk, floppy})},
      // A stored group that the defaults lack is skipped; the result is shorter.
      {join({cdrom, floppy}), join({floppy, disk}), true, floppy},
      // Hard disks of another USB kind do not match.
      {join({disk, floppy}), join({floppy, disk}), false, floppy},
      // A damaged default group ends the work.
      {join({floppy}), Bytes{1, 0, 0, 0, 40, 0, 0x10, 0}, true, {}},
  };
  for (const Case& c : cases) {
    Bytes out(c.defaults.size(), 0xEE);
    auto result = ReorderLegacyGroups(c.stored, c.defaults, out, [&](UINTN, UINTN) { return c.sameKind; });
    EXPECT_EQ(Bytes(result.begin(), result.end()), c.result);
  }
}

}  // namespace

// The board's "StdDefaults" image: what the engine reads back from it, that
// a damaged record is passed over, that it agrees with the defaults the
// forms declare, and how it is written.
#include "board/forms/std_defaults.h"

#include <algorithm>

#include "engine/nvar_store.h"
#include "engine/variables.h"
#include "tests/host/board/main_forms_fixture.h"

namespace {

using namespace main_forms;

std::optional<std::vector<UINT8>> ReadBack(const std::vector<UINT8>& image, const CHAR16* name, const EFI_GUID& guid) {
  NvarStoreDescriptor store{};
  store.Area = ByteSpan(image.data(), image.size());
  InitNvarStore(store, 0, 1);
  UINTN size = 0;
  if (FindNvarVariable(name, &guid, &size, nullptr, store) != EFI_BUFFER_TOO_SMALL) return std::nullopt;
  std::vector<UINT8> data(size);
  if (EFI_ERROR(FindNvarVariable(name, &guid, &size, data.data(), store))) return std::nullopt;
  return data;
}

TEST(StdDefaultsImage, HoldsSetupAndTimeoutAsTheEngineReadsThem) {
  const std::vector<UINT8> image = BuildStdDefaultsImage();
  const auto setup = ReadBack(image, u"Setup", kSetupGuid);
  ASSERT_TRUE(setup);
  ASSERT_EQ(setup->size(), kSetupSize);
  EXPECT_EQ((*setup)[kAbove4GOffset], 1);
  EXPECT_EQ((*setup)[kDramVoltageOffset] | ((*setup)[kDramVoltageOffset + 1] << 8), 1200);
  EXPECT_EQ(ReadBack(image, u"Timeout", kGlobalVariableGuid), (std::vector<UINT8>{3, 0}));
  EXPECT_FALSE(ReadBack(image, u"Setup", kGlobalVariableGuid));
}

TEST(StdDefaultsImage, ADamagedRecordIsPassedOverAndTheNextOneStillRead) {
  std::vector<UINT8> image = BuildStdDefaultsImage();
  image[kCasLatencyOffset + 20] ^= 0x40;  // inside the data of "Setup"
  EXPECT_FALSE(ReadBack(image, u"Setup", kSetupGuid));
  EXPECT_EQ(ReadBack(image, u"Timeout", kGlobalVariableGuid), (std::vector<UINT8>{3, 0}));
}

// "Setup" is a UEFI variable, whose questions take no defaults from the
// forms: its standard defaults are the image's. Each question's bytes in it
// must be the default that its form declares.
TEST_F(MainFormsTest, TheImageHoldsTheDefaultOfEveryQuestionOfSetup) {
  InstallAndParse();
  const auto image = ReadBack(BuildStdDefaultsImage(), u"Setup", kSetupGuid);
  ASSERT_TRUE(image);
  UINTN checked = 0;
  for (UINT32 page : PagesOf(handle_)) {
    for (ControlRecord* c : Controls(page)) {
      if (c->VariableIndex != 0 || c->DefaultWidth == 0 || c->Opcode == 0) continue;
      const UINT16 offset = GetQuestionVarOffset(OpcodeOf(*c));
      ASSERT_LE(offset + c->DefaultWidth, image->size());
      const UINT8* standard = reinterpret_cast<const UINT8*>(c + 1) + c->DefaultWidth;
      EXPECT_TRUE(std::equal(standard, standard + c->DefaultWidth, image->begin() + offset)) << c->QuestionId;
      ++checked;
    }
  }
  EXPECT_GE(checked, 15u);
}

TEST_F(MainFormsTest, TheEngineTakesTheWrittenImageAsTheStandardDefaults) {
  InstallAndParse({{kAbove4GOffset, 0}, {kFastBootOffset, 1}});
  ASSERT_EQ(WriteStdDefaults(*LibraryServices.RuntimeServices), EFI_SUCCESS);
  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  const VariableCacheEntry& setup = StandardDefaultsCache[0];
  const auto image = ReadBack(BuildStdDefaultsImage(), u"Setup", kSetupGuid);
  ASSERT_TRUE(image);
  ASSERT_EQ(setup.Size, image->size());
  EXPECT_TRUE(std::equal(image->begin(), image->end(), setup.Buffer));
  EXPECT_EQ(setup.Buffer[kAbove4GOffset], 1);
  EXPECT_EQ(setup.Buffer[kFastBootOffset], 0);
}

TEST_F(MainFormsTest, TheWrittenImageIsVolatileAndReplacesAStoredOne) {
  fake.Variables().Put(u"StdDefaults", kStdDefaultsGuid, {1, 2, 3});  // non-volatile, from another firmware
  ASSERT_EQ(WriteStdDefaults(*LibraryServices.RuntimeServices), EFI_SUCCESS);
  UINT32 attributes = 0;
  UINTN size = 0;
  EXPECT_EQ(
      LibraryServices.RuntimeServices->GetVariable(u"StdDefaults", &kStdDefaultsGuid, &attributes, &size, nullptr),
      EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(attributes & EFI_VARIABLE_NON_VOLATILE, 0u);
  EXPECT_EQ(fake.Variables().Data(u"StdDefaults", kStdDefaultsGuid), BuildStdDefaultsImage());
}

}  // namespace

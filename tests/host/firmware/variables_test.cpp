#include <gmock/gmock.h>

#include <vector>

#include "tests/firmware/firmware_test.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr EFI_GUID kVendor = {0x5E7, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr UINT32 kNvBs = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;

class VariablesTest : public FirmwareTest {
 protected:
  EFI_STATUS Set(const CHAR16* name, UINT32 attributes, std::vector<UINT8> data) {
    return fake.RuntimeServices()->SetVariable(name, &kVendor, attributes, data.size(),
                                               data.empty() ? nullptr : data.data());
  }
};

TEST_F(VariablesTest, GetVariableSizeRules) {
  ASSERT_EQ(Set(u"Setup", kNvBs, {1, 2, 3}), EFI_SUCCESS);
  UINT8 buffer[3] = {};
  UINTN size = 2;
  UINT32 attributes = 0;
  EXPECT_EQ(fake.RuntimeServices()->GetVariable(u"Setup", &kVendor, &attributes, &size, buffer), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(buffer[0], 0);
  ASSERT_EQ(fake.RuntimeServices()->GetVariable(u"Setup", &kVendor, &attributes, &size, buffer), EFI_SUCCESS);
  EXPECT_EQ(attributes, kNvBs);
  EXPECT_EQ(buffer[2], 3);
  EXPECT_EQ(fake.RuntimeServices()->GetVariable(u"Setup", &kVendor, nullptr, &size, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(fake.RuntimeServices()->GetVariable(u"Setup", &EFI_GLOBAL_VARIABLE, nullptr, &size, buffer), EFI_NOT_FOUND);
  EXPECT_EQ(fake.RuntimeServices()->GetVariable(u"Setup", &kVendor, nullptr, nullptr, buffer), EFI_INVALID_PARAMETER);
}

struct SetCase {
  const char* name;
  UINT32 attributes;
  UINTN size;
  EFI_STATUS expected;
  bool stillThere;
};

void PrintTo(const SetCase& c, std::ostream* out) { *out << c.name; }

class SetVariableRules : public VariablesTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetVariableRules, OnAnExistingVariable) {
  const SetCase& c = GetParam();
  fake.Variables().Put(u"Lang", kVendor, {7, 7}, kNvBs);
  const UINT8 data[4] = {9, 9, 9, 9};
  EXPECT_EQ(fake.RuntimeServices()->SetVariable(u"Lang", &kVendor, c.attributes, c.size, data), c.expected);
  EXPECT_EQ(fake.Variables().Find(u"Lang", kVendor) != nullptr, c.stillThere);
  EXPECT_EQ(fake.Variables().Writes(), c.expected == EFI_SUCCESS ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetVariableRules,
    ::testing::Values(SetCase{"rewrite", kNvBs, 4, EFI_SUCCESS, true},
                      SetCase{"size_zero_deletes", kNvBs, 0, EFI_SUCCESS, false},
                      SetCase{"attributes_zero_delete", 0, 4, EFI_SUCCESS, false},
                      SetCase{"other_attributes", EFI_VARIABLE_BOOTSERVICE_ACCESS, 4, EFI_INVALID_PARAMETER, true},
                      SetCase{"runtime_without_boot", EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_RUNTIME_ACCESS, 4,
                              EFI_INVALID_PARAMETER, true},
                      SetCase{"authenticated", kNvBs | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS, 4,
                              EFI_INVALID_PARAMETER, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VariablesTest, DeletingAMissingVariableIsNotFound) {
  EXPECT_EQ(Set(u"Missing", kNvBs, {}), EFI_NOT_FOUND);
  EXPECT_EQ(fake.RuntimeServices()->SetVariable(u"Missing", &kVendor, kNvBs, 1, nullptr), EFI_INVALID_PARAMETER);
}

TEST_F(VariablesTest, FailsTheNthWriteWithoutChangingTheStore) {
  fake.FailVariableWrite(2);
  ASSERT_EQ(Set(u"A", kNvBs, {1}), EFI_SUCCESS);
  EXPECT_EQ(Set(u"A", kNvBs, {2}), EFI_DEVICE_ERROR);
  EXPECT_EQ(fake.Variables().Data(u"A", kVendor), std::vector<UINT8>{1});
  EXPECT_EQ(Set(u"A", kNvBs, {3}), EFI_SUCCESS);
  EXPECT_EQ(fake.Variables().Writes(), 2u);
}

TEST_F(VariablesTest, GetNextVariableNameWalksInOrderWithSizeRules) {
  fake.Variables().Put(u"First", kVendor, {1});
  fake.Variables().Put(u"Second", EFI_GLOBAL_VARIABLE, {2});
  CHAR16 name[16] = {};
  EFI_GUID guid{};
  UINTN size = sizeof(CHAR16);  // room for the empty start name only
  ASSERT_EQ(fake.RuntimeServices()->GetNextVariableName(&size, name, &guid), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, sizeof(u"First"));
  size = sizeof(name);
  ASSERT_EQ(fake.RuntimeServices()->GetNextVariableName(&size, name, &guid), EFI_SUCCESS);
  EXPECT_EQ(std::u16string_view(name), u"First");
  EXPECT_EQ(guid, kVendor);
  size = sizeof(name);
  ASSERT_EQ(fake.RuntimeServices()->GetNextVariableName(&size, name, &guid), EFI_SUCCESS);
  EXPECT_EQ(std::u16string_view(name), u"Second");
  size = sizeof(name);
  EXPECT_EQ(fake.RuntimeServices()->GetNextVariableName(&size, name, &guid), EFI_NOT_FOUND);
  // A name that does not exist, or one not terminated inside the buffer.
  guid = kVendor;
  size = sizeof(name);
  EXPECT_EQ(fake.RuntimeServices()->GetNextVariableName(&size, name, &guid), EFI_INVALID_PARAMETER);
  size = 2 * sizeof(CHAR16);
  EXPECT_EQ(fake.RuntimeServices()->GetNextVariableName(&size, name, &guid), EFI_INVALID_PARAMETER);
}

TEST_F(VariablesTest, ResetIsRecordedAndWritesAfterItAreFaults) {
  fake.RuntimeServices()->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
  ASSERT_EQ(Set(u"Late", kNvBs, {1}), EFI_SUCCESS);
  auto resets = fake.Runtime().TakeResets();
  ASSERT_EQ(resets.size(), 1u);
  EXPECT_EQ(resets[0].type, EfiResetWarm);
  EXPECT_THAT(fake.Faults().Take(), ElementsAre(HasSubstr("SetVariable of Late after ResetSystem")));
}

TEST_F(VariablesTest, ClockIsSettableAndChecksWhatItIsGiven) {
  EFI_TIME time{};
  ASSERT_EQ(fake.RuntimeServices()->GetTime(&time, nullptr), EFI_SUCCESS);
  time.Year = 2028;
  time.Month = 2;
  time.Day = 29;
  ASSERT_EQ(fake.RuntimeServices()->SetTime(&time), EFI_SUCCESS);
  EXPECT_EQ(fake.Runtime().Clock().Day, 29);
  time.Year = 2027;
  EXPECT_EQ(fake.RuntimeServices()->SetTime(&time), EFI_INVALID_PARAMETER);
  fake.Runtime().SetClockStatus(EFI_DEVICE_ERROR);
  EXPECT_EQ(fake.RuntimeServices()->GetTime(&time, nullptr), EFI_DEVICE_ERROR);
}

}  // namespace

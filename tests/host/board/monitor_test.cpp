// The reference board's information and monitor services against the fake
// firmware: the processor from CPUID, the memory from a memory map, the
// protocols the setup calls, the fan variables, and a simulated chip whose
// fans follow the curve programmed into it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/monitor/memory_map.h"
#include "board/monitor/monitor_chip.h"
#include "board/monitor/monitor_services.h"
#include "board/monitor/processor.h"
#include "board/monitor/sensors.h"
#include "platform/board/board_data.h"
#include "platform/board/board_voltage.h"
#include "platform/board/dimm_info.h"
#include "platform/board/hardware_monitor.h"
#include "platform/board/memory_profile.h"
#include "platform/board/monitor_registers.h"
#include "platform/board/processor_name.h"
#include "tests/firmware/firmware_test.h"

namespace {

// The vendor GUID under which these tests store and look up both fan variables, "Tavo" and
// "TavoConfig".
constexpr EFI_GUID kSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};

class MonitorTest : public FirmwareTest {
 protected:
  // Looks a protocol up by GUID and gives null if there is none. The cast is unchecked, so the
  // type named by the caller must be the one that belongs to the GUID.
  template <typename T>
  T* Find(const EFI_GUID& guid) {
    void* found = nullptr;
    return fake.BootServices()->LocateProtocol(&guid, nullptr, &found) == EFI_SUCCESS ? static_cast<T*>(found)
                                                                                      : nullptr;
  }
  // Puts a brand string into the fake CPUID leaves. The 48 characters are spread over three leaves
  // of four 32-bit registers each: leaf 0x80000003, for example, gets words 4 to 7, which are
  // characters 16 to 31.
  void SetBrand(const char* text) {
    char brand[48] = {};
    // strncpy fills the rest with zeros. A text of 48 characters would have no terminator, so the
    // reader can't count on one.
    std::strncpy(brand, text, sizeof(brand));
    UINT32 words[12];
    std::memcpy(words, brand, sizeof(words));
    // Leaf 0x80000000 reports the highest extended leaf. It must be at least 0x80000004 for the
    // brand leaves to count as present.
    fake.Hardware().SetCpuid(0x80000000, 0, {0x80000008, 0, 0, 0});
    for (UINT32 i = 0; i < 3; ++i) {
      fake.Hardware().SetCpuid(0x80000002 + i, 0, {words[4 * i], words[4 * i + 1], words[4 * i + 2], words[4 * i + 3]});
    }
  }
};

TEST_F(MonitorTest, TheBrandStringLosesItsLeadingBlanks) {
  SetBrand("      Norv Emulated CPU @ 3.00GHz");
  char name[kBrandChars + 1] = {};
  ReadProcessorBrand(name);
  EXPECT_STREQ(name, "Norv Emulated CPU @ 3.00GHz");
  // The highest extended leaf now lies below 0x80000002. The brand leaves still hold their text in
  // the fake, so the fallback name shows that the limit is checked before they are read.
  fake.Hardware().SetCpuid(0x80000000, 0, {0x80000001, 0, 0, 0});
  ReadProcessorBrand(name);
  EXPECT_STREQ(name, "x86-64 processor");
}

TEST_F(MonitorTest, TheClockComesFromCpuidOrTheCounter) {
  // Leaf 0 reports 0x16 as the highest basic leaf, which makes the frequency leaf available.
  fake.Hardware().SetCpuid(0, 0, {0x16, 0, 0, 0});
  // EAX holds the base clock in MHz, EBX the maximum and ECX the bus clock. The base clock of 3000
  // is the one expected.
  fake.Hardware().SetCpuid(0x16, 0, {3000, 3500, 100, 0});
  EXPECT_EQ(MeasureProcessorClockMhz(), 3000u);
  // With 0x0D as the highest leaf, the values still set for 0x16 must be ignored and the clock
  // measured instead.
  fake.Hardware().SetCpuid(0, 0, {0x0D, 0, 0, 0});
  EXPECT_EQ(MeasureProcessorClockMhz(), 2000u);  // the model's counter runs at 2 GHz
}

TEST(MemoryMap, CountsMemoryButNotReservedOrDeviceRanges) {
  // The fourth value is a count of 4 KiB pages. The first two ranges make 0x7F80 pages, or 127.5
  // MB, and the ACPI range adds only 0.06 MB, so the result is rounded up to 128. Counting the
  // reserved range would add 256 MB, and the device range 1024 MB.
  const EFI_MEMORY_DESCRIPTOR map[] = {
      {EfiConventionalMemory, 0, 0, 0x7F00, 0}, {EfiBootServicesData, 0, 0, 0x80, 0},
      {EfiACPIMemoryNVS, 0, 0, 0x10, 0},        {EfiReservedMemoryType, 0, 0, 0x10000, 0},
      {EfiMemoryMappedIO, 0, 0, 0x40000, 0},
  };
  const auto* bytes = reinterpret_cast<const UINT8*>(map);
  EXPECT_EQ(InstalledMemoryMb({bytes, sizeof(map)}, sizeof(EFI_MEMORY_DESCRIPTOR)), 128u);
  // A descriptor size larger than the record, as firmware may use.
  std::vector<UINT8> wide(2 * 48, 0);
  std::memcpy(wide.data(), &map[0], sizeof(map[0]));
  // The second record starts at byte 48, not directly after the first. A walk by sizeof would land
  // between the two.
  std::memcpy(wide.data() + 48, &map[1], sizeof(map[1]));
  EXPECT_EQ(InstalledMemoryMb(wide, 48), 128u);
  // A descriptor size too small to hold a record gives 0 instead of reads beyond the entries.
  EXPECT_EQ(InstalledMemoryMb(wide, 8), 0u);
}

TEST_F(MonitorTest, TheProtocolsAnswerWithTheMachinesValues) {
  // BoardInfo is global, so it is cleared first and then given the values that the protocols
  // should report.
  BoardInfo = {};
  std::strcpy(BoardInfo.brand, "Norv Emulated CPU");
  BoardInfo.processor_mhz = 3000;
  BoardInfo.memory_mb = 512;
  ASSERT_EQ(InstallBoardData(), EFI_SUCCESS);
  ASSERT_EQ(InstallMemoryServices(), EFI_SUCCESS);
  ASSERT_EQ(InstallBoardVoltages(), EFI_SUCCESS);
  const auto* data = Find<BOARD_DATA_PROTOCOL>(BOARD_DATA_PROTOCOL_GUID);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->ProcessorClockMhz, 3000u);
  // In tenths of a MHz, so 1000 is 100 MHz. The ratio below follows from it: 3000 / 100 = 30,
  // given in thousandths as 30000.
  EXPECT_EQ(data->ReferenceClockTenthsMhz, 1000u);
  EXPECT_EQ(data->ProcessorRatioThousandths, 30000u);
  EXPECT_EQ(data->MemorySizeMb, 512u);
  auto* names = Find<PROCESSOR_NAME_PROTOCOL>(PROCESSOR_NAME_PROTOCOL_GUID);
  ASSERT_NE(names, nullptr);
  ProcessorNameRecord* record = nullptr;
  ASSERT_EQ(names->GetRecord(names, 0, &record), EFI_SUCCESS);
  EXPECT_STREQ(record->Name, "Norv Emulated CPU");
  auto* dimms = Find<DIMM_INFO_PROTOCOL>(DIMM_INFO_PROTOCOL_GUID);
  ASSERT_NE(dimms, nullptr);
  DimmRecord dimm{};
  ASSERT_EQ(dimms->GetDimm(0, &dimm), EFI_SUCCESS);
  // The whole memory is reported as one module in slot 0, so slot 1 is not found.
  EXPECT_EQ(dimm.SizeMb, 512u);
  EXPECT_EQ(dimms->GetDimm(1, &dimm), EFI_NOT_FOUND);
  auto* profiles = Find<MEMORY_PROFILE_PROTOCOL>(MEMORY_PROFILE_PROTOCOL_GUID);
  ASSERT_NE(profiles, nullptr);
  EXPECT_EQ(profiles->Availability(), MemoryProfiles::kFirst);
  UINT8 selection[kMemoryProfileRecordBytes] = {};
  ASSERT_EQ(profiles->Select(0), EFI_SUCCESS);
  ASSERT_EQ(profiles->GetSelection(selection), EFI_SUCCESS);
  EXPECT_EQ(selection[0], 0);
  EXPECT_EQ(std::u16string(profiles->Description), u"DDR4-3200 16-18-18-38 1.35V");
  // Selecting 1 turns the profile off: the selection byte becomes kNoMemoryProfile, and the
  // protocol's description changes with it.
  ASSERT_EQ(profiles->Select(1), EFI_SUCCESS);
  ASSERT_EQ(profiles->GetSelection(selection), EFI_SUCCESS);
  EXPECT_EQ(selection[0], kNoMemoryProfile);
  EXPECT_EQ(std::u16string(profiles->Description), u"Disabled");
  auto* dram = Find<BOARD_VOLTAGE_PROTOCOL>(BOARD_DRAM_VOLTAGE_PROTOCOL_GUID);
  ASSERT_NE(dram, nullptr);
  UINT64 mv = 0;
  ASSERT_EQ(dram->GetVoltage(&mv), EFI_SUCCESS);
  EXPECT_EQ(mv, 1200u);
}

TEST_F(MonitorTest, FanVariablesKeepTheUsersSettings) {
  // 0x22 bytes is the full size of the variable, so these settings count as complete and must stay
  // byte for byte.
  std::vector<UINT8> mine(0x22, 7);
  fake.Variables().Put(u"Tavo", kSetupGuid, mine);
  ASSERT_EQ(WriteFanVariables(), EFI_SUCCESS);
  EXPECT_EQ(fake.Variables().Data(u"Tavo", kSetupGuid), mine);
  ASSERT_TRUE(fake.Variables().Data(u"TavoConfig", kSetupGuid));
  EXPECT_EQ(fake.Variables().Data(u"TavoConfig", kSetupGuid)->size(), 0x38u);
  fake.Variables().Put(u"Tavo", kSetupGuid, {1, 2});  // short: replaced by the defaults
  // Taken after the Put above, so that only the writes made by the second call are counted.
  const UINTN writes = fake.Variables().Writes();
  ASSERT_EQ(WriteFanVariables(), EFI_SUCCESS);
  EXPECT_EQ(fake.Variables().Data(u"Tavo", kSetupGuid)->size(), 0x22u);
  // The board data were there already: only "Tavo" was written.
  EXPECT_EQ(fake.Variables().Writes(), writes + 1);
}

// A curve from 40 degrees at 20 % to full at 80, with a fan-off threshold.
void ProgramCurve(UINT8 mode) {
  ASSERT_EQ(WriteMonitorRegister(0, 0x68, mode), EFI_SUCCESS);
  ASSERT_EQ(WriteMonitorRegister(0, 0x69, 40), EFI_SUCCESS);
  ASSERT_EQ(WriteMonitorRegister(0, 0x6A, 80), EFI_SUCCESS);
  ASSERT_EQ(WriteMonitorRegister(0, 0x6B, 51), EFI_SUCCESS);
  // The slope is in eighths: 0x28 is 40, and 40 / 8 = 5 duty steps a degree.
  ASSERT_EQ(WriteMonitorRegister(0, 0x6C, 0x28), EFI_SUCCESS);  // 5 a degree
  ASSERT_EQ(WriteMonitorRegister(2, 0x21, 0), EFI_SUCCESS);
  ASSERT_EQ(WriteMonitorRegister(0, 0x16, 0x80), EFI_SUCCESS);
}

TEST_F(MonitorTest, AFansSpeedFollowsItsProgrammedDuty) {
  // The simulated chip keeps its registers between calls, so the test starts from a reset one.
  ResetMonitorChip();
  EXPECT_EQ(FanDutyAt(2, 30), 153u);  // before any curve: the start duty
  ProgramCurve(0x80);
  // Below the curve's first point the fan keeps its start duty of 51, which is 20 % of 255.
  EXPECT_EQ(FanDutyAt(2, 30), 51u);
  // Ten degrees above the first point: 51 + 10 * 5 = 101.
  EXPECT_EQ(FanDutyAt(2, 50), 101u);
  // Beyond 80 degrees the duty is full. The slope alone would reach just 251 at 80.
  EXPECT_EQ(FanDutyAt(2, 85), 255u);
  EXPECT_EQ(FanSpeedAtDuty(2, 255), 1800u);
  // The speed is proportional to the duty: 1800 * 51 / 255 = 360.
  EXPECT_EQ(FanSpeedAtDuty(2, 51), 360u);
  ProgramCurve(35);  // stop below 35 degrees
  EXPECT_EQ(FanDutyAt(2, 30), 0u);
  // Above the stop threshold but still below 40 degrees, so the start duty applies.
  EXPECT_EQ(FanDutyAt(2, 36), 51u);
  // Full speed: start duty 255.
  ASSERT_EQ(WriteMonitorRegister(0, 0x63, 0xFF), EFI_SUCCESS);
  EXPECT_EQ(FanDutyAt(1, 20), 255u);

  ASSERT_EQ(InstallBoardSensors(), EFI_SUCCESS);
  auto* monitor = Find<HARDWARE_MONITOR_PROTOCOL>(HARDWARE_MONITOR_PROTOCOL_GUID);
  ASSERT_NE(monitor, nullptr);
  INT32 rpm = 0;
  ASSERT_EQ(monitor->ReadFanSpeed(MonitorSensor::kCpuFan, &rpm), EFI_SUCCESS);
  EXPECT_EQ(rpm, 2600);
  INT32 tenths = 0;
  ASSERT_EQ(monitor->ReadTemperature(MonitorSensor::kProcessorTemperature, &tenths), EFI_SUCCESS);
  // Readings are in tenths of a degree. A range from 42.0 to 43.6 is accepted, not one fixed
  // value.
  EXPECT_GE(tenths, 420);
  EXPECT_LE(tenths, 436);
  EXPECT_EQ(monitor->ReadFanSpeed(MonitorSensor::kSpareFan, &rpm), EFI_NOT_FOUND);
  EXPECT_EQ(ReadMonitorRegister(3, 0, nullptr), EFI_INVALID_PARAMETER);
}

}  // namespace

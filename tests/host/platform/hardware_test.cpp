#include "platform/hardware.h"

#include <gmock/gmock.h>

#include "tests/firmware/firmware_test.h"

namespace {

class HardwareTest : public FirmwareTest {};

TEST_F(HardwareTest, ModelRecordsScriptsAndCountsWithTheClock) {
  fake.Hardware().ScriptPortReads(0x71, {0x12, 0x34});
  EXPECT_EQ(IoRead8(0x71), 0x12);
  EXPECT_EQ(IoRead8(0x71), 0x34);
  EXPECT_EQ(IoRead8(0x71), 0x34);  // the last value repeats
  IoWrite16(0x70, 0xABCD);
  EXPECT_THAT(fake.Hardware().PortWrites(), ::testing::ElementsAre(HardwareModel::PortWriteRecord{0x70, 2, 0xABCD}));
  WriteMsr(0x1B, 0xFEE00900);
  EXPECT_EQ(ReadMsr(0x1B), 0xFEE00900u);
  fake.Hardware().SetCpuid(0, 0, {0xD, 0x756E6547, 0x6C65746E, 0x49656E69});
  EXPECT_EQ(ReadCpuid(0).Ebx, 0x756E6547u);
  PhysicalWrite32(0xFED00000, 0x11223344);
  EXPECT_EQ(PhysicalRead8(0xFED00001), 0x33);
  EXPECT_EQ(PhysicalRead32(0xFED00000), 0x11223344u);
  const UINT64 before = ReadTimeStampCounter();
  fake.AdvanceClock(1);
  EXPECT_EQ(ReadTimeStampCounter() - before, 2'000'000u);
  EXPECT_EQ(IoRead32(0xCFC), 0xFFFFFFFFu);
  EXPECT_EQ(ReadMsr(0x10), 0u);
  EXPECT_THAT(fake.Faults().Take(),
              ::testing::ElementsAre(::testing::HasSubstr("port 0xcfc"), ::testing::HasSubstr("MSR 0x10")));
}

}  // namespace

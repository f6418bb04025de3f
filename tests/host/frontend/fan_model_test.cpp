// The fan model: records built from the variables, the "Tavo" bytes an
// applied profile leaves, and the register sequence that each profile
// writes into the monitor chip.
#include "frontend/fan_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frontend/board_caches.h"
#include "tests/host/frontend/board_fixture.h"

namespace {

using Access = RegisterAccess;

// The board's defaults: per fan and variant five temperatures and four
// duties, then the Turbo and Silent offsets.
const std::vector<UINT8> kDefaults = {
    30, 45, 60, 70, 80, 51, 102, 166, 217, 30, 45, 60, 70, 80,  153, 178, 204, 230, 30,
    40, 50, 60, 70, 51, 90, 140, 200, 30,  40, 50, 60, 70, 153, 170, 200, 230, 0,   5,
    8,  8,  8,  0,  5,  8,  8,   8,   0,   5,  5,  5,  5,  0,   5,   5,   5,   5,
};
// One row of 17 bytes per fan, so the chassis fan's values begin at index 0x11. Duties are kept as
// percentages. For the CPU fan in variant 0 the manual temperatures 40, 55 and 70 are at indexes
// 11, 7 and 5, and the duties 30, 60 and 90 % at 13, 9 and 6.
const std::vector<UINT8> kSettings = {
    1, 0, 0, 0, 1, 70, 90, 55, 55, 60, 70, 40, 40, 30, 60, 0,  0,
    0, 1, 0, 0, 0, 0,  65, 90, 50, 50, 50, 70, 35, 35, 30, 60, 0,
};
constexpr EFI_GUID kCalibrationGuid = {0x948343AC, 0xA700, 0x4FAB, {0x91, 0xC1, 0xAC, 0x27, 0xC1, 0x6A, 0x0C, 0xC3}};

// Fixture with both variables in the cache and a monitor chip that logs each register access.
// Calibration is not set up by default, so a test that needs it must call PutCalibration before
// LoadFanProfiles.
class FanModelTest : public BoardFixture {
 protected:
  void SetUp() override {
    PutCache(u"Tavo", kSettings);
    PutCache(u"TavoConfig", kDefaults);
    InstallSetupServices();
    InstallRegisters();
  }
  void PutCalibration(std::vector<UINT8> percent, std::vector<UINT8> flags, std::vector<UINT8> features) {
    fake.Variables().Put(u"FanCalibrateData", kCalibrationGuid, std::move(percent));
    fake.Variables().Put(u"FanCalibrateFlag", kBoardSetupGuid, std::move(flags));
    fake.Variables().Put(u"SetupHWMFeatures", kBoardSetupGuid, std::move(features));
  }
  // Flattens a block into its ten values: five temperatures, then five duties.
  static std::vector<UINT32> Block(const FanCurveRecord& r, FanBlock b) {
    const FanCurveBlock& block = r.Blocks[static_cast<UINTN>(b)];
    return {std::begin(block.Values), std::end(block.Values)};
  }
  std::vector<Access> Writes() const {
    std::vector<Access> writes;
    for (const Access& a : accesses) {
      if (a.op == 'W') writes.push_back(a);
    }
    return writes;
  }
};

TEST(FanCurveMath, ClampKeepsTheManualTemperaturesRisingInRange) {
  struct Case {
    std::vector<UINT32> in;
    UINT32 low;
    std::vector<UINT32> out;
  };
  // The first point is raised to the lower limit, as 10 becomes 20, and nothing exceeds 75. From
  // the third point on, each is at least 5 above the one before until the limit is reached: five
  // zeros give 0, 0, 5, 10, 15, while two points of 90 both end at 75.
  const Case cases[] = {
      {{30, 31, 32, 90, 90}, 30, {30, 30, 35, 75, 75}},
      {{0, 0, 0, 0, 0}, 0, {0, 0, 5, 10, 15}},
      {{10, 40, 55, 70, 75}, 20, {20, 40, 55, 70, 75}},
  };
  for (const Case& c : cases) {
    // The clamp rewrites the points in place, so it works on a copy. The fixed-size span needs the
    // vector to hold kFanCurvePoints elements.
    std::vector<UINT32> t = c.in;
    ClampFanTemperaturePoints(std::span<UINT32, kFanCurvePoints>(t.data(), kFanCurvePoints), c.low);
    EXPECT_EQ(t, c.out);
  }
}

// Duties run from 0 to 255, so 60 % is 153 exactly, and duty 128 is 50.2 %, which becomes 50. A
// true half appears in the load test, where 30 % is 76.5 and becomes 77.
TEST(FanCurveMath, PercentAndDutyRoundHalfUp) {
  EXPECT_EQ(DutyFromPercent(20), 51u);
  EXPECT_EQ(DutyFromPercent(60), 153u);
  EXPECT_EQ(DutyFromPercent(100), 255u);
  EXPECT_EQ(PercentFromDuty(51), 20u);
  EXPECT_EQ(PercentFromDuty(128), 50u);
  EXPECT_EQ(PercentFromDuty(255), 100u);
}

TEST(FanCurveMath, ChartMappingRoundTripsThePagesChart) {
  FanCurveValues values = {0, 40, 55, 70, 75, 51, 77, 153, 230, 255};
  // Temperatures are scaled to the width: 55 of 100 on 495 is 272.25, so 272. Duties run downwards
  // from the top edge: 255 lands on 0, and 51, which is 20 %, lands on 246 less 49.2, so 197.
  MapFanCurvePointsToChart(values, 495, 246);
  EXPECT_EQ(values, (FanCurveValues{0, 198, 272, 347, 371, 197, 172, 98, 25, 0}));
  MapChartPointsToFanCurve(values);
  EXPECT_EQ(values, (FanCurveValues{0, 40, 55, 70, 75, 51, 77, 153, 230, 255}));
}

TEST_F(FanModelTest, LoadBuildsEachFansCurvesFromTheVariables) {
  PutCalibration({25, 60}, {2, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0});
  ASSERT_EQ(LoadFanProfiles(), EFI_SUCCESS);
  const FanCurveRecord& cpu = *LiveFanRecord(kCpuFanKey);
  EXPECT_EQ(cpu.FanKey, kCpuFanKey);
  EXPECT_EQ(cpu.Profile, 0u);
  EXPECT_EQ(cpu.Variant, kVariantNotSelectable);
  // The first nine bytes of the defaults, with a fifth duty of 255 added at the end because the
  // variable holds only four.
  EXPECT_EQ(Block(cpu, FanBlock::kStandard), (std::vector<UINT32>{30, 45, 60, 70, 80, 51, 102, 166, 217, 255}));
  // Turbo subtracts its offsets 0, 5, 8, 8, 8 from the Standard temperatures, so 60 becomes 52 and
  // the fan speeds up earlier. Silent adds 0, 5, 5, 5, 5, so 60 becomes 65. The duties stay the
  // same in both.
  EXPECT_EQ(Block(cpu, FanBlock::kTurbo), (std::vector<UINT32>{30, 40, 52, 62, 72, 51, 102, 166, 217, 255}));
  EXPECT_EQ(Block(cpu, FanBlock::kSilent), (std::vector<UINT32>{30, 50, 65, 75, 85, 51, 102, 166, 217, 255}));
  EXPECT_EQ(Block(cpu, FanBlock::kFullSpeed), (std::vector<UINT32>{0, 100, 100, 100, 100, 255, 255, 255, 255, 255}));
  // Calibrated for variant 0 at 25 %: the manual curve starts at duty 64.
  EXPECT_EQ(Block(cpu, FanBlock::kManual), (std::vector<UINT32>{0, 40, 55, 70, 75, 64, 77, 153, 230, 255}));
  // The chassis fan suits variant 1: its records and its fan-off option.
  const FanCurveRecord& chassis = *LiveFanRecord(kChassisFanKey);
  EXPECT_EQ(chassis.FanOffPresent, 1);
  // 60 % of 255, from the second calibration value.
  EXPECT_EQ(chassis.LowestDuty, 153u);
  EXPECT_EQ(Block(chassis, FanBlock::kStandard), (std::vector<UINT32>{30, 40, 50, 60, 70, 153, 170, 200, 230, 255}));
  // The CPU fan's live record is published for the board's fan driver.
  EXPECT_EQ(fake.Protocols().HandlesWith(FAN_CURVE_PROTOCOL_GUID).size(), 1u);
  // Loading again must reuse the published record. A second handle would leave two records for one
  // protocol.
  ASSERT_EQ(LoadFanProfiles(), EFI_SUCCESS);
  EXPECT_EQ(fake.Protocols().HandlesWith(FAN_CURVE_PROTOCOL_GUID).size(), 1u);
}

TEST_F(FanModelTest, WithoutCalibrationTheVariantsKeepTheirDefaultLowestDuty) {
  Cache(u"Tavo")[0x12] = 2;  // the chassis fan's selection: variant 1
  ASSERT_EQ(LoadFanProfiles(), EFI_SUCCESS);
  // Without calibration the lowest duty is the first duty of the variant's default curve: 51 for
  // variant 0 and 153 for variant 1.
  EXPECT_EQ(LiveFanRecord(kCpuFanKey)->LowestDuty, 51u);
  EXPECT_EQ(LiveFanRecord(kChassisFanKey)->LowestDuty, 153u);
  SelectFanRecordVariant(kChassisFanKey, 0);
  // The fan-off option belongs to variant 1, so choosing variant 0 takes it away.
  EXPECT_EQ(LiveFanRecord(kChassisFanKey)->FanOffPresent, 0);
}

TEST_F(FanModelTest, MissingOrShortVariablesOrABadProfileRunTheFansFull) {
  // 7 is no known profile. Only the fan whose byte is bad goes to full speed, and the chassis fan
  // keeps its own profile.
  Cache(u"Tavo")[1] = 7;
  ASSERT_EQ(LoadFanProfiles(), EFI_SUCCESS);
  EXPECT_EQ(LiveFanRecord(kCpuFanKey)->Profile, static_cast<UINT32>(FanProfile::kFullSpeed));
  EXPECT_EQ(LiveFanRecord(kChassisFanKey)->Profile, 0u);

  // Cuts the defaults to 32 of their 56 bytes. The load then fails as a whole, yet the live
  // records still get their keys and the full-speed profile, so callers can go on using them.
  Cache(u"TavoConfig").resize(0x20);
  EXPECT_EQ(LoadFanProfiles(), EFI_NOT_FOUND);
  EXPECT_EQ(LiveFanRecord(kChassisFanKey)->Profile, static_cast<UINT32>(FanProfile::kFullSpeed));
  EXPECT_EQ(LiveFanRecord(kChassisFanKey)->FanKey, kChassisFanKey);
  const FanCurveValues none{};
  // Applying still succeeds with the defaults cut short. It is a short "Tavo", the variable it
  // stores into, that makes it fail.
  EXPECT_EQ(ApplyFanSettings(kCpuFanKey, FanProfile::kStandard, none, 0, false), EFI_SUCCESS);
  Cache(u"Tavo").resize(4);
  EXPECT_EQ(ApplyFanSettings(kCpuFanKey, FanProfile::kStandard, none, 0, false), EFI_NOT_FOUND);
  // An unknown profile or fan must be refused before any register is touched, so the number of
  // accesses may not change.
  const size_t before = accesses.size();
  EXPECT_EQ(ApplyFanSettings(kCpuFanKey, static_cast<FanProfile>(5), none, 0, false), EFI_INVALID_PARAMETER);
  EXPECT_EQ(ApplyFanSettings(99, FanProfile::kStandard, none, 0, false), EFI_INVALID_PARAMETER);
  EXPECT_EQ(accesses.size(), before);
}

// Fan 1's registers: bank 0 from 0x60, bank 2 from 0x10.
const std::vector<Access> kLatch1 = {{'R', 0, 0x15, 0},    {'W', 0, 0x15, 0x80}, {'R', 0, 0x0A, 0},
                                     {'W', 0, 0x0A, 0x80}, {'R', 0, 0x0A, 0x80}, {'W', 0, 0x0A, 0}};

std::vector<Access> Then(std::vector<Access> a, const std::vector<Access>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Fills one block and leaves the others zero, so a profile that read the wrong block would show up
// as zeros in the registers. There may be at most ten values.
FanCurveRecord RecordWith(UINT32 variant, FanBlock b, std::vector<UINT32> values) {
  FanCurveRecord r{};
  r.Variant = variant;
  std::copy(values.begin(), values.end(), r.Blocks[static_cast<UINTN>(b)].Values);
  return r;
}

// Slopes are written in eighths of a duty step per degree, rounded down. In the first case 51 over
// 15 degrees gives 27, or 0x1B, and 153 over 15 gives 81. The second register holds the
// difference, 54, with bit 7 set, hence 0xB6. A span of zero degrees gives 0x7F. Fan 2's registers
// start at 0x68 in bank 0 and 0x20 in bank 2.
TEST_F(FanModelTest, EachProfileWritesItsRegisterSequence) {
  struct Case {
    const char* what;
    UINT32 fan;
    FanProfile profile;
    FanCurveRecord record;
    bool fanOff;
    std::vector<Access> expected;
    // Matters to the Manual cases, which read this register first and keep its bit 7: 0x80 with a
    // slope of 0x28 gives 0xA8. The other profiles write it without reading.
    UINT8 g4 = 0;  // what the first slope register holds before
  };
  const Case cases[] = {
      {"two-segment Standard", 1, FanProfile::kStandard,
       RecordWith(0, FanBlock::kStandard, {30, 45, 60, 70, 80, 51, 102, 166, 217, 255}), false,
       Then({{'W', 2, 0x11, 0},
             {'W', 0, 0x60, 0x80},
             {'W', 0, 0x61, 30},
             {'W', 0, 0x62, 60},
             {'W', 0, 0x63, 51},
             {'W', 0, 0x64, 0x1B},  // 51 over 15 degrees: 3 3/8
             {'W', 0, 0x65, 0},
             {'W', 2, 0x10, 45},
             {'W', 2, 0x13, 0},
             {'W', 2, 0x11, 0xB6},  // 153 over 15: 10 1/8, less the first slope
             {'W', 2, 0x15, 0},
             {'W', 2, 0x19, 0}},
            kLatch1)},
      {"two-segment with a zero span", 1, FanProfile::kTurbo,
       RecordWith(0, FanBlock::kTurbo, {30, 30, 30, 70, 80, 51, 102, 166, 217, 255}), false,
       Then({{'W', 2, 0x11, 0},
             {'W', 0, 0x60, 0x80},
             {'W', 0, 0x61, 30},
             {'W', 0, 0x62, 30},
             {'W', 0, 0x63, 51},
             {'W', 0, 0x64, 0x7F},
             {'W', 0, 0x65, 0},
             {'W', 2, 0x10, 30},
             {'W', 2, 0x13, 0},
             {'W', 2, 0x11, 0x80},
             {'W', 2, 0x15, 0},
             {'W', 2, 0x19, 0}},
            kLatch1)},
      {"one-segment Silent on fan 2",
       2,
       FanProfile::kSilent,
       RecordWith(1, FanBlock::kSilent, {30, 50, 65, 75, 85, 153, 170, 200, 230, 255}),
       false,
       {{'W', 0, 0x68, 0x80},
        {'W', 0, 0x69, 30},
        {'W', 0, 0x6A, 50},
        {'W', 0, 0x6B, 153},
        {'W', 0, 0x6C, 0x28},  // 102 over 20: 5 and no eighth
        {'W', 0, 0x6D, 0},
        {'W', 2, 0x21, 0},
        {'W', 2, 0x25, 0},
        {'W', 2, 0x29, 0},
        {'R', 0, 0x16, 0},
        {'W', 0, 0x16, 0x80},
        {'R', 0, 0x0A, 0},
        {'W', 0, 0x0A, 0x80},
        {'R', 0, 0x0A, 0x80},
        {'W', 0, 0x0A, 0}}},
      {"Full Speed",
       1,
       FanProfile::kFullSpeed,
       RecordWith(0, FanBlock::kStandard, {}),
       false,
       {{'W', 0, 0x60, 0x80}, {'W', 0, 0x63, 0xFF}, {'W', 2, 0x11, 0}, {'W', 2, 0x15, 0}, {'W', 2, 0x19, 0}}},
      {"Manual with all three points at one temperature", 1, FanProfile::kManual,
       RecordWith(0, FanBlock::kManual, {0, 40, 40, 40, 75, 51, 77, 153, 230, 255}), false,
       Then({{'W', 2, 0x11, 0},
             {'W', 0, 0x61, 40},
             {'W', 0, 0x62, 40},
             {'W', 0, 0x63, 77},
             {'R', 0, 0x64, 0},
             {'W', 0, 0x64, 0x7F},
             {'W', 2, 0x10, 40},
             {'W', 2, 0x13, 0},
             {'W', 2, 0x11, 0x80},
             {'W', 2, 0x15, 0},
             {'W', 2, 0x19, 0},
             {'W', 0, 0x60, 0x80}},
            kLatch1)},
      {"Manual with x2 = x1 flattened to one line", 1, FanProfile::kManual,
       RecordWith(0, FanBlock::kManual, {0, 40, 40, 70, 75, 51, 77, 153, 230, 255}), false,
       Then({{'W', 2, 0x11, 0},
             {'W', 0, 0x61, 40},
             {'W', 0, 0x62, 70},
             {'W', 0, 0x63, 77},
             {'R', 0, 0x64, 0x80},
             {'W', 0, 0x64, 0xA8},  // 153 over 30: 5, keeping bit 7
             {'W', 2, 0x10, 40},
             {'W', 2, 0x13, 0},
             {'W', 2, 0x11, 0x80},
             {'W', 2, 0x15, 0},
             {'W', 2, 0x19, 0},
             {'W', 0, 0x60, 0x80}},
            kLatch1),
       0x80},
      {"Manual on fan 2 that may stop",
       2,
       FanProfile::kManual,
       RecordWith(1, FanBlock::kManual, {0, 35, 50, 65, 75, 153, 153, 178, 230, 255}),
       true,
       {{'W', 2, 0x21, 0},
        {'W', 0, 0x69, 35},
        {'W', 0, 0x6A, 65},
        {'W', 0, 0x6B, 153},
        {'R', 0, 0x6C, 0},
        {'W', 0, 0x6C, 0x0D},  // 25 over 15: 1 5/8
        {'W', 2, 0x20, 50},
        {'W', 2, 0x23, 0},
        {'W', 2, 0x21, 0x8E},  // 52 over 15 is 3 3/8, less the first
        {'W', 2, 0x25, 0},
        {'W', 2, 0x29, 0},
        {'W', 0, 0x68, 35},
        {'R', 0, 0x16, 0},
        {'W', 0, 0x16, 0x80},
        {'R', 0, 0x0A, 0},
        {'W', 0, 0x0A, 0x80},
        {'R', 0, 0x0A, 0x80},
        {'W', 0, 0x0A, 0}}},
  };
  void* found = nullptr;
  ASSERT_EQ(fake.BootServices()->LocateProtocol(&MONITOR_REGISTERS_PROTOCOL_GUID, nullptr, &found), EFI_SUCCESS);
  auto* registers = static_cast<MONITOR_REGISTERS_PROTOCOL*>(found);
  for (const Case& c : cases) {
    // Log and chip both start empty for each case, because the expected lists include the values
    // read back, and those depend on what the registers held.
    accesses.clear();
    std::memset(chip, 0, sizeof(chip));
    chip[0][0x64] = c.g4;
    ProgramFanCurve(*registers, c.fan, c.record, c.profile, c.fanOff);
    // Compares order and reads as well as the written values, so moving a write within the
    // sequence fails the case.
    EXPECT_EQ(accesses, c.expected) << c.what;
  }
}

TEST_F(FanModelTest, ManualSettingsGoIntoTavoWithinTheirLimits) {
  ASSERT_EQ(LoadFanProfiles(), EFI_SUCCESS);
  // Duty 1 and duty 3 lie below the lowest duty (51); temperature 3 above 75.
  const FanCurveValues points = {0, 42, 57, 80, 75, 51, 40, 128, 30, 255};
  ASSERT_EQ(ApplyFanSettings(kCpuFanKey, FanProfile::kManual, points, 0, false), EFI_SUCCESS);
  // A reference into the cache, so the checks after the second apply see the new bytes through it.
  const std::vector<UINT8>& tavo = Cache(u"Tavo");
  EXPECT_EQ(tavo[0], 3);  // variant 0 chosen
  EXPECT_EQ(tavo[1], 3);  // Manual
  EXPECT_EQ(tavo[11], 42);
  EXPECT_EQ(tavo[7], 57);
  // The third temperature, given as 80, is stored as the limit of 75.
  EXPECT_EQ(tavo[5], 75);
  // The first duty, 40, is raised to the lowest duty of 51, which is 20 %.
  EXPECT_EQ(tavo[13], 20);  // the lowest duty's percentage
  EXPECT_EQ(tavo[9], 50);
  // The third duty, 30, is also too low, but it is stored as 100 % and not as the lowest duty.
  EXPECT_EQ(tavo[6], 100);
  EXPECT_EQ(LiveFanRecord(kCpuFanKey)->Profile, 3u);
  // The live record keeps the points just as they were passed in. The limits apply to the bytes
  // stored in "Tavo".
  EXPECT_EQ(Block(*LiveFanRecord(kCpuFanKey), FanBlock::kManual), std::vector<UINT32>(points.begin(), points.end()));
  EXPECT_FALSE(Writes().empty());

  ASSERT_EQ(ApplyFanSettings(kCpuFanKey, FanProfile::kFullSpeed, points, 0, false), EFI_SUCCESS);
  // Full Speed clears the byte that held 3 for the chosen variant.
  EXPECT_EQ(tavo[0], 0);
}

TEST_F(FanModelTest, TheChassisFanStopsOnlyInVariantOne) {
  ASSERT_EQ(LoadFanProfiles(), EFI_SUCCESS);
  const FanCurveValues points = {0, 35, 50, 65, 75, 153, 153, 178, 230, 255};
  ASSERT_EQ(ApplyFanSettings(kChassisFanKey, FanProfile::kManual, points, 1, true), EFI_SUCCESS);
  EXPECT_EQ(Cache(u"Tavo")[0x21], 1);
  // With fan-off in effect the register gets the curve's first manual temperature, 35, in place of
  // the 0x80 written otherwise.
  EXPECT_EQ(chip[0][0x68], 35);
  // The same request with variant 0: the fan-off argument is still true but has no effect.
  ASSERT_EQ(ApplyFanSettings(kChassisFanKey, FanProfile::kManual, points, 0, true), EFI_SUCCESS);
  EXPECT_EQ(chip[0][0x68], 0x80);
}

TEST_F(FanModelTest, ApplyingVariantTwoProgramsTheVariantZeroCurve) {
  ASSERT_EQ(LoadFanProfiles(), EFI_SUCCESS);
  // Checked first, so that the 0 found after the apply is known to come from it.
  ASSERT_EQ(FanModel.board[0][0].Variant, kVariantNotSelectable);
  ASSERT_EQ(ApplyFanSettings(kCpuFanKey, FanProfile::kStandard, {}, kVariantNotSelectable, false), EFI_SUCCESS);
  EXPECT_EQ(FanModel.board[0][0].Variant, 0u);
  EXPECT_EQ(Cache(u"Tavo")[0], 3);
  ASSERT_FALSE(accesses.empty());
  // This first write tells the curves apart: a one-segment curve starts in bank 0 instead.
  EXPECT_EQ(accesses.front(), (Access{'W', 2, 0x11, 0}));  // the two-segment curve starts in bank 2
}

// Repeats the base setup without InstallRegisters, and must not call the base SetUp, which would
// bring the chip back.
class FanModelWithoutChipTest : public FanModelTest {
 protected:
  void SetUp() override {
    PutCache(u"Tavo", kSettings);
    PutCache(u"TavoConfig", kDefaults);
    InstallSetupServices();
  }
};

TEST_F(FanModelWithoutChipTest, SettingsAreKeptWithoutTheChip) {
  ASSERT_EQ(LoadFanProfiles(), EFI_SUCCESS);
  ASSERT_EQ(ApplyFanSettings(kCpuFanKey, FanProfile::kSilent, {}, 0, false), EFI_SUCCESS);
  // The profile byte is stored and the call succeeds even though there is no chip to program.
  EXPECT_EQ(Cache(u"Tavo")[1], 1);
  EXPECT_TRUE(accesses.empty());
}

}  // namespace

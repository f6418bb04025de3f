// Building the fan records from the variables.
#include <algorithm>
#include <cstring>

#include "frontend/board_caches.h"
#include "frontend/fan_model.h"
#include "frontend/fan_variables.h"
#include "frontend/system_info.h"
#include "platform/owned.h"

// Turns the fan variables into records in three stages: the inputs are read once, both variants of
// each fan are built in the board array, and the selected variant is copied into the live array. A
// missing or short settings or defaults variable leads to table records at full speed, while
// missing calibration or feature data only changes which values are chosen. Live records are
// copies, so a later change to a board record reaches them only when it is copied again. The CPU
// fan's live record is also published as a protocol by address, so it is rewritten in place.
constinit FanModelState FanModel{};

namespace {

using namespace fan_bytes;

constexpr EFI_GUID kCalibrationGuid = {0x948343AC, 0xA700, 0x4FAB, {0x91, 0xC1, 0xAC, 0x27, 0xC1, 0x6A, 0x0C, 0xC3}};
constexpr UINTN kCalibrationBytes = 2;  // lowest duty in percent, per fan
constexpr UINT32 kCalibratedVariant1 = 1;
constexpr UINT32 kCalibratedVariant0 = 2;
constexpr UINTN kFeatureBytes = 7;
constexpr UINTN kFeatureByteOfFan[] = {0, 2};  // 1: the fan suits variant 1
// Indexed by variant: 51 is 20 percent and 153 is 60 percent on the 0 to 255 duty scale.
constexpr UINT32 kDefaultLowestDuty[kFanVariants] = {51, 153};
constexpr UINT32 kManualTopTemperature = 75;
constexpr UINT32 kFullDuty = 255;
constexpr UINT32 kPercentLimit = 100;

// The duty is 255 from the first point at 0 degrees, so the curve is flat at full speed whatever
// the temperature.
constexpr FanCurveBlock kFullSpeedBlock = {{0, 100, 100, 100, 100, 255, 255, 255, 255, 255}};

constexpr FanCurveRecord BoardRecord(UINT32 key, bool fanOffPresent, UINT32 variant) {
  FanCurveRecord r{};
  r.FanKey = key;
  r.FanOffPresent = fanOffPresent ? 1 : 0;
  r.Blocks[static_cast<UINTN>(FanBlock::kFullSpeed)] = kFullSpeedBlock;
  r.LowestDuty = kDefaultLowestDuty[variant];
  return r;
}

// The board's table records: only the chassis fan's variant 1 can stop.
constexpr FanCurveRecord kBoardRecords[kControlledFans][kFanVariants] = {
    {BoardRecord(kCpuFanKey, false, 0), BoardRecord(kCpuFanKey, false, 1)},
    {BoardRecord(kChassisFanKey, false, 0), BoardRecord(kChassisFanKey, true, 1)},
};

// The two spans are views whose sizes are unchecked here; LoadFanProfiles tests them before a
// helper indexes into them.
struct FanInputs {
  std::span<const UINT8> settings;
  std::span<const UINT8> defaults;
  UINT8 calibration[kCalibrationBytes] = {};
  UINT32 calibration_flags[kControlledFans] = {};  // 8 bytes: 1 variant 1, 2 variant 0
  UINT8 features[kFeatureBytes] = {};
  bool calibrated = false;
  bool features_read = false;
};

// A variable larger than the target fails and counts as unread. A shorter one succeeds and leaves
// the tail of the target as it was, which is zero for the arrays in FanInputs.
template <typename T>
bool ReadBoardVariable(const CHAR16* name, const EFI_GUID& guid, T& into) {
  UINTN size = sizeof(into);
  return !EFI_ERROR(
      RuntimeServices().GetVariable(const_cast<CHAR16*>(name), const_cast<EFI_GUID*>(&guid), nullptr, &size, &into));
}

FanInputs ReadInputs() {
  FanInputs in;
  in.calibrated = ReadBoardVariable(u"FanCalibrateData", kCalibrationGuid, in.calibration);
  if (!ReadBoardVariable(u"FanCalibrateFlag", kBoardSetupGuid, in.calibration_flags)) {
    // Zero matches neither calibrated variant, so LowestDuty falls back to the defaults.
    std::ranges::fill(in.calibration_flags, 0);
  }
  in.features_read = ReadBoardVariable(u"SetupHWMFeatures", kBoardSetupGuid, in.features);
  in.settings = FindBoardCache(kFanSettingsName, kBoardSetupGuid);
  in.defaults = FindBoardCache(kFanDefaultsName, kBoardSetupGuid);
  return in;
}

// An explicit choice of variant 1 wins. The detected and full-speed selections follow the fan's
// feature byte if it could be read, and everything else gives variant 0.
UINT32 SelectedVariant(const FanInputs& in, UINTN fan) {
  const UINT8 selection = in.settings[kFanBase[fan] + kSelection];
  if (selection == kSelectVariant1) return 1;
  const bool detected = selection == kSelectDetected || selection == kSelectFullSpeed;
  return detected && in.features_read && in.features[kFeatureByteOfFan[fan]] == 1 ? 1 : 0;
}

// A stored profile beyond the five runs the fan at full speed.
UINT32 StoredProfile(const FanInputs& in, UINTN fan) {
  const UINT8* s = &in.settings[kFanBase[fan]];
  // The selection byte outranks the profile byte: applying Full Speed changes only the selection
  // and leaves the earlier profile number stored.
  if (s[kSelection] == kSelectFullSpeed || s[kProfile] >= kFanProfileCount) {
    return static_cast<UINT32>(FanProfile::kFullSpeed);
  }
  return s[kProfile];
}

// The calibrated percentage counts only if it was measured for this variant. It is capped at 100,
// so the duty cannot pass 255; for example 30 percent gives 77.
UINT32 LowestDuty(const FanInputs& in, UINTN fan, UINT32 variant) {
  const UINT32 wanted = variant == 1 ? kCalibratedVariant1 : kCalibratedVariant0;
  if (!in.calibrated || in.calibration_flags[fan] != wanted) return kDefaultLowestDuty[variant];
  return DutyFromPercent(std::min<UINT32>(in.calibration[fan], kPercentLimit));
}

void FillDefaultBlocks(FanCurveRecord& r, const FanInputs& in, UINTN fan, UINT32 variant) {
  const UINT8* base = &in.defaults[fan * kDefaultsFanStride + variant * kDefaultsVariantStride];
  // The turbo and silent offsets depend on the variant alone, so both fans share them.
  const UINT8* turbo = &in.defaults[kTurboOffsets[variant]];
  const UINT8* silent = &in.defaults[kSilentOffsets[variant]];
  FanCurveBlock& standard = r.Blocks[static_cast<UINTN>(FanBlock::kStandard)];
  FanCurveBlock& fast = r.Blocks[static_cast<UINTN>(FanBlock::kTurbo)];
  FanCurveBlock& quiet = r.Blocks[static_cast<UINTN>(FanBlock::kSilent)];
  for (UINTN i = 0; i < kFanCurvePoints; ++i) {
    const UINT32 t = base[i];
    // The defaults supply four duties, already on the 0 to 255 scale; the fifth point is fixed at
    // full duty.
    const UINT32 d = i + 1 < kFanCurvePoints ? base[kDefaultDuties + i] : kFullDuty;
    standard.Temperature(i) = t;
    // Turbo reaches the same duty at a lower temperature and Silent at a higher one: with a base
    // of 60 and offsets of 5, Turbo gets 55 and Silent 65.
    fast.Temperature(i) = t > turbo[i] ? t - turbo[i] : 0;  // never below 0 degrees
    quiet.Temperature(i) = t + silent[i];
    standard.Duty(i) = fast.Duty(i) = quiet.Duty(i) = d;
  }
}

// Needs the record's lowest temperature and duty, which become the first point. Points 1 and 2 are
// stored per variant, point 3 is shared by both, and the last is fixed at 75 degrees and full
// duty.
void FillManualBlock(FanCurveRecord& r, const FanInputs& in, UINTN fan, UINT32 variant) {
  const UINT8* s = &in.settings[kFanBase[fan]];
  FanCurveBlock& manual = r.Blocks[static_cast<UINTN>(FanBlock::kManual)];
  const UINT32 temperatures[kFanCurvePoints] = {r.LowestTemperature, s[kTemperature1 + variant],
                                                s[kTemperature2 + variant], s[kTemperature3], kManualTopTemperature};
  const UINT32 duties[kFanCurvePoints] = {r.LowestDuty, DutyFromPercent(s[kDuty1 + variant]),
                                          DutyFromPercent(s[kDuty2 + variant]), DutyFromPercent(s[kDuty3]), kFullDuty};
  for (UINTN i = 0; i < kFanCurvePoints; ++i) {
    manual.Temperature(i) = temperatures[i];
    manual.Duty(i) = duties[i];
  }
  ClampFanTemperaturePoints(std::span<UINT32, kFanCurvePoints>(manual.Values, kFanCurvePoints), r.LowestTemperature);
}

void BuildFanRecords(const FanInputs& in, UINTN fan) {
  const UINT32 selected = SelectedVariant(in, fan);
  for (UINT32 variant = 0; variant < kFanVariants; ++variant) {
    FanCurveRecord& r = FanModel.board[fan][variant];
    // Starting from the table record drops everything left over from an earlier load.
    r = kBoardRecords[fan][variant];
    r.Profile = StoredProfile(in, fan);
    r.Variant = kVariantNotSelectable;
    if (r.FanOffPresent != 0) r.FanOff = in.settings[kChassisFanOff];
    // Must come before FillManualBlock, which takes the first manual duty from here. The variant
    // not selected keeps its default.
    if (variant == selected) r.LowestDuty = LowestDuty(in, fan, variant);
    FillDefaultBlocks(r, in, fan, variant);
    FillManualBlock(r, in, fan, variant);
  }
  FanModel.live[fan] = FanModel.board[fan][selected];
}

// Without the variables only the table records remain, at full speed.
void ResetToFullSpeed() {
  for (UINTN fan = 0; fan < kControlledFans; ++fan) {
    for (UINT32 variant = 0; variant < kFanVariants; ++variant) {
      FanCurveRecord& r = FanModel.board[fan][variant];
      r = kBoardRecords[fan][variant];
      // The table records fill only the Full Speed block, so no other profile has a curve to run.
      r.Profile = static_cast<UINT32>(FanProfile::kFullSpeed);
      r.Variant = kVariantNotSelectable;
    }
    FanModel.live[fan] = FanModel.board[fan][0];
  }
}

EFI_STATUS PublishLiveRecord() {
  // One installation is enough: the interface is the address of the live record, so later loads
  // show through it.
  if (FanModel.live_handle != nullptr) return EFI_SUCCESS;
  return BootServices().InstallProtocolInterface(&FanModel.live_handle, &FAN_CURVE_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &FanModel.live[0]);
}

}  // namespace

// Rounds to the nearest step: 50 percent gives (25500 + 100) / 200 = 128, and PercentFromDuty
// turns 128 back into 50. Percentages from 0 to 100 survive the round trip.
UINT32 DutyFromPercent(UINT32 percent) { return (percent * 510 + 100) / 200; }
UINT32 PercentFromDuty(UINT32 duty) { return (duty * 200 + 255) / 510; }

void ClampFanTemperaturePoints(std::span<UINT32, kFanCurvePoints> t, UINT32 low) {
  constexpr UINT32 kStep = 5;
  t[0] = low;
  // Raising comes first and guarantees at least 10 for point 3 and 5 for point 2, so the unsigned
  // subtractions below cannot wrap.
  for (UINTN i = 1; i < kFanCurvePoints; ++i) t[i] = std::max(t[i], low + kStep * static_cast<UINT32>(i - 1));
  // Limits run from the top down, since each uses the point above it. With low 20, the points 20,
  // 70, 72, 74, 90 become 20, 64, 69, 74, 75. The result stays at or above low as long as low is
  // at most 65.
  t[4] = std::min(t[4], kManualTopTemperature);
  t[3] = std::min(t[3], t[4]);
  t[2] = std::min(t[2], t[3] - kStep);
  t[1] = std::min(t[1], t[2] - kStep);
}

EFI_STATUS LoadFanProfiles() {
  const FanInputs in = ReadInputs();
  BoardCallbacks.FanCode = kControlledFans;
  FanModel.live[0] = {};
  // This check covers all the fixed offsets used while building the records.
  if (in.settings.size() < kSettingsBytes || in.defaults.size() < kDefaultsBytes) {
    ResetToFullSpeed();
    return EFI_NOT_FOUND;
  }
  for (UINTN fan = 0; fan < kControlledFans; ++fan) BuildFanRecords(in, fan);
  return PublishLiveRecord();
}

FanCurveRecord* LiveFanRecord(UINT32 fanKey) {
  if (fanKey == kCpuFanKey) return &FanModel.live[0];
  if (fanKey == kChassisFanKey) return &FanModel.live[1];
  return nullptr;
}

// The whole record is replaced, including profile and fan-off, so callers apply their choice
// afterwards. Any variant other than 1 selects variant 0.
void SelectFanRecordVariant(UINT32 fanKey, UINT32 variant) {
  FanCurveRecord* live = LiveFanRecord(fanKey);
  if (live == nullptr) return;
  *live = FanModel.board[fanKey == kCpuFanKey ? 0 : 1][variant == 1 ? 1 : 0];
}

void ResetFanModel() {
  // The protocol has to go before the state is cleared, because the handle is needed to remove it.
  if (FanModel.live_handle != nullptr) {
    IgnoreStatus(
        BootServices().UninstallProtocolInterface(FanModel.live_handle, &FAN_CURVE_PROTOCOL_GUID, &FanModel.live[0]));
  }
  FanModel = {};
}

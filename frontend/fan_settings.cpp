// Applying a fan profile: the user's choice into "Tavo" and the records,
// then the curve into the monitor chip.
#include <algorithm>

#include "frontend/board_caches.h"
#include "frontend/fan_model.h"
#include "frontend/fan_variables.h"
#include "platform/owned.h"

namespace {

using namespace fan_bytes;

constexpr UINT32 kManualTopTemperature = 75;
constexpr UINT8 kFullPercent = 100;

UINT8 StoredPercent(UINT32 duty) { return static_cast<UINT8>(std::min<UINT32>(PercentFromDuty(duty), kFullPercent)); }

// The manual curve's inner points into "Tavo", as the load reads them back.
void StoreManualPoints(UINT8* s, const FanCurveValues& p, UINT32 variant, UINT32 lowestDuty) {
  const UINT32 duty1 = p[kFanCurvePoints + 1];
  const UINT32 duty2 = p[kFanCurvePoints + 2];
  const UINT32 duty3 = p[kFanCurvePoints + 3];
  s[kTemperature1 + variant] = static_cast<UINT8>(p[1]);
  s[kTemperature2 + variant] = static_cast<UINT8>(p[2]);
  s[kTemperature3] = static_cast<UINT8>(std::min(p[3], kManualTopTemperature));
  s[kDuty1 + variant] = StoredPercent(std::max(duty1, lowestDuty));
  s[kDuty2 + variant] = StoredPercent(duty2);
  const bool usable = duty3 >= lowestDuty && PercentFromDuty(duty3) <= kFullPercent;
  s[kDuty3] = usable ? static_cast<UINT8>(PercentFromDuty(duty3)) : kFullPercent;
}

void CopyManualBlock(FanCurveRecord& r, const FanCurveValues& p) {
  FanCurveBlock& manual = r.Blocks[static_cast<UINTN>(FanBlock::kManual)];
  std::ranges::copy(p, manual.Values);
}

struct Choice {
  UINTN fan;
  UINT32 variant;
  FanProfile profile;
  bool fanOff;
  // Only the chassis fan's variant 1 has the fan-off option.
  bool MayStop() const { return fan == 1 && variant == 1; }
};

// A variant the page could not choose is variant 0, which its record then
// says too, so that its curves are programmed as two segments.
UINT32 ChosenVariant(UINTN fan, UINT32 variant) {
  if (variant == kVariantNotSelectable) FanModel.board[fan][0].Variant = 0;
  return variant == 1 ? 1 : 0;
}

// The choice into the fan's "Tavo" bytes `s` and its records.
void StoreChoice(UINT8* s, FanCurveRecord& live, const Choice& c, const FanCurveValues& points) {
  if (c.profile != FanProfile::kFullSpeed) s[kSelection] = c.variant == 1 ? kSelectVariant1 : kSelectVariant0;
  live.Profile = static_cast<UINT32>(c.profile);
  if (c.profile == FanProfile::kFullSpeed) {
    s[kSelection] = kSelectFullSpeed;
    return;
  }
  s[kProfile] = static_cast<UINT8>(c.profile);
  if (c.profile != FanProfile::kManual) return;
  if (c.MayStop()) s[kChassisFanOff - kFanBase[c.fan]] = live.FanOff = c.fanOff ? 1 : 0;
  CopyManualBlock(FanModel.board[c.fan][c.variant], points);
  CopyManualBlock(live, points);
  StoreManualPoints(s, points, c.variant, live.LowestDuty);
}

}  // namespace

EFI_STATUS ApplyFanSettings(UINT32 fanKey, FanProfile profile, const FanCurveValues& points, UINT32 variant,
                            bool fanOff) {
  FanCurveRecord* live = LiveFanRecord(fanKey);
  if (live == nullptr || static_cast<UINT32>(profile) >= kFanProfileCount) return EFI_INVALID_PARAMETER;
  if (!BoardCachesReachable()) return EFI_NOT_READY;
  FanModel.registers = LocateProtocolInterface<MONITOR_REGISTERS_PROTOCOL>(MONITOR_REGISTERS_PROTOCOL_GUID);
  const std::span<UINT8> settings = FindBoardCache(kFanSettingsName, kBoardSetupGuid);
  if (settings.size() < kSettingsBytes) return EFI_NOT_FOUND;
  const UINTN fan = fanKey == kCpuFanKey ? 0 : 1;
  const Choice choice{fan, ChosenVariant(fan, variant), profile, fanOff};
  StoreChoice(&settings[kFanBase[fan]], *live, choice, points);
  if (FanModel.registers != nullptr) {
    ProgramFanCurve(*FanModel.registers, static_cast<UINT32>(fan + 1), FanModel.board[fan][choice.variant], profile,
                    choice.MayStop() && fanOff);
  }
  return EFI_SUCCESS;
}

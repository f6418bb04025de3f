// Programming the monitor chip's automatic fan control. Each fan has a
// group of registers in bank 0 (start temperature, full temperature, start
// duty, first slope) and one in bank 2 (middle temperature, second slope).
// Slopes are duty steps a degree in fixed point: five integer bits, three
// bits of eighths.
#include <algorithm>

#include "frontend/fan_model.h"

namespace {

constexpr UINT8 kBank0 = 0;
constexpr UINT8 kBank2 = 2;
constexpr UINT8 kBank0Group = 0x60;
constexpr UINT8 kBank0Stride = 8;
constexpr UINT8 kBank2Group = 0x10;
constexpr UINT8 kBank2Stride = 16;
constexpr UINT8 kFanEnableBase = 0x14;  // + fan: bit 7 turns the curve on
constexpr UINT8 kLatchRegister = 0x0A;  // bit 7 pulsed: the chip takes the new curve
constexpr UINT8 kBit7 = 0x80;
constexpr UINT8 kAutomatic = 0x80;  // in the group's first register
constexpr UINT8 kSlopeMask = 0x7F;
constexpr UINT32 kSteepest = 0x7F;  // also what a zero temperature span gives
constexpr INT32 kFullDuty = 255;
constexpr INT32 kFractionScale = 1000;
constexpr INT32 kEighth = 125;

// The fan's registers: bank 0 at G + n, bank 2 at H + n.
struct FanRegisters {
  MONITOR_REGISTERS_PROTOCOL& chip;
  UINT8 g;
  UINT8 h;

  void Bank0(UINT8 offset, UINT32 value) const { IgnoreStatus(chip.Write(kBank0, Byte(g + offset), Byte(value))); }
  void Bank2(UINT8 offset, UINT32 value) const { IgnoreStatus(chip.Write(kBank2, Byte(h + offset), Byte(value))); }
  UINT8 ReadBank0(UINT8 reg) const {
    UINT8 value = 0;
    IgnoreStatus(chip.Read(kBank0, reg, &value));
    return value;
  }
  void SetBank0Bit7(UINT8 reg, bool on) const {
    const UINT8 old = ReadBank0(reg);
    IgnoreStatus(chip.Write(kBank0, reg, on ? old | kBit7 : old & ~kBit7));
  }
  static UINT8 Byte(UINT32 value) { return static_cast<UINT8>(value); }
};

// The slope byte of a rise of `dy` duty steps over `dx` degrees; a span that
// does not rise gives the steepest slope, a fall none.
UINT32 Slope(INT32 dy, INT32 dx) {
  if (dx <= 0) return kSteepest;
  if (dy <= 0) return 0;
  const UINT32 whole = static_cast<UINT32>(dy / dx);
  const UINT32 eighths = static_cast<UINT32>((dy * kFractionScale / dx) % kFractionScale / kEighth);
  return whole << 3 | eighths;
}

INT32 Signed(UINT32 value) { return static_cast<INT32>(std::min<UINT32>(value, 0xFFFF)); }

UINT32 Rise(UINT32 fromDuty, UINT32 toDuty, UINT32 fromTemperature, UINT32 toTemperature) {
  return Slope(Signed(toDuty) - Signed(fromDuty), Signed(toTemperature) - Signed(fromTemperature));
}

void TwoSegmentCurve(const FanRegisters& r, const FanCurveBlock& b) {
  const UINT32 t0 = b.Temperature(0), t1 = b.Temperature(1), t2 = b.Temperature(2);
  const UINT32 d0 = b.Duty(0), d1 = b.Duty(1);
  const UINT8 first = Rise(d0, d1, t0, t1) & kSlopeMask;
  r.Bank2(1, 0);
  r.Bank0(0, kAutomatic);
  r.Bank0(1, t0);
  r.Bank0(2, t2);
  r.Bank0(3, d0);
  r.Bank0(4, first);
  r.Bank0(5, 0);
  r.Bank2(0, t1);
  r.Bank2(3, 0);
  r.Bank2(1, static_cast<UINT8>(Rise(d1, kFullDuty, t1, t2) - first) | kBit7);
  r.Bank2(5, 0);
  r.Bank2(9, 0);
}

void OneSegmentCurve(const FanRegisters& r, const FanCurveBlock& b) {
  const UINT32 t0 = b.Temperature(0), t1 = b.Temperature(1), d0 = b.Duty(0);
  r.Bank0(0, kAutomatic);
  r.Bank0(1, t0);
  r.Bank0(2, t1);
  r.Bank0(3, d0);
  r.Bank0(4, Rise(d0, kFullDuty, t0, t1) & kSlopeMask);
  r.Bank0(5, 0);
  r.Bank2(1, 0);
  r.Bank2(5, 0);
  r.Bank2(9, 0);
}

// Points 1-3 of the manual block; a first slope steeper than the second
// is flattened to one line from point 1 to point 3.
void ManualCurve(const FanRegisters& r, const FanCurveBlock& b) {
  const UINT32 x1 = b.Temperature(1), x2 = b.Temperature(2), x3 = b.Temperature(3);
  const UINT32 y1 = b.Duty(1), y2 = b.Duty(2), y3 = b.Duty(3);
  UINT32 s1 = x2 <= x1 ? kSteepest : std::min(Rise(y1, y2, x1, x2), kSteepest);
  const UINT32 s2 = x3 <= x2 ? kSteepest : std::min(Rise(y2, y3, x2, x3), kSteepest);
  UINT32 second = s2 - s1;
  if (s1 > s2 && x3 > x1) {
    s1 = std::min(Rise(y1, y3, x1, x3), kSteepest);
    second = 0;
  }
  r.Bank2(1, 0);
  r.Bank0(1, x1);
  r.Bank0(2, x3);
  r.Bank0(3, y1);
  r.Bank0(4, (r.ReadBank0(FanRegisters::Byte(r.g + 4u)) & kBit7) | s1);
  r.Bank2(0, x2);
  r.Bank2(3, 0);
  r.Bank2(1, static_cast<UINT8>(second) | kBit7);
  r.Bank2(5, 0);
  r.Bank2(9, 0);
}

void FullSpeed(const FanRegisters& r) {
  r.Bank0(0, kAutomatic);
  r.Bank0(3, kFullDuty);
  r.Bank2(1, 0);
  r.Bank2(5, 0);
  r.Bank2(9, 0);
}

void CurveByVariant(const FanRegisters& r, const FanCurveRecord& record, FanBlock block) {
  const FanCurveBlock& b = record.Blocks[static_cast<UINTN>(block)];
  if (record.Variant == 0) {
    TwoSegmentCurve(r, b);
  } else {
    OneSegmentCurve(r, b);
  }
}

}  // namespace

void ProgramFanCurve(MONITOR_REGISTERS_PROTOCOL& chip, UINT32 fan, const FanCurveRecord& record, FanProfile profile,
                     bool fanOff) {
  if (fan < 1 || fan > kControlledFans) return;
  const FanRegisters r{chip, static_cast<UINT8>(kBank0Group + kBank0Stride * (fan - 1)),
                       static_cast<UINT8>(kBank2Group + kBank2Stride * (fan - 1))};
  switch (profile) {
    case FanProfile::kStandard:
      CurveByVariant(r, record, FanBlock::kStandard);
      break;
    case FanProfile::kSilent:
      CurveByVariant(r, record, FanBlock::kSilent);
      break;
    case FanProfile::kTurbo:
      CurveByVariant(r, record, FanBlock::kTurbo);
      break;
    case FanProfile::kManual: {
      const FanCurveBlock& manual = record.Blocks[static_cast<UINTN>(FanBlock::kManual)];
      ManualCurve(r, manual);
      // The chassis fan may stop below the first point's temperature.
      r.Bank0(0, fan == 2 && fanOff ? manual.Temperature(1) : kAutomatic);
      break;
    }
    case FanProfile::kFullSpeed:
    default:
      FullSpeed(r);
      return;
  }
  r.SetBank0Bit7(static_cast<UINT8>(kFanEnableBase + fan), true);
  r.SetBank0Bit7(kLatchRegister, true);
  r.SetBank0Bit7(kLatchRegister, false);
}

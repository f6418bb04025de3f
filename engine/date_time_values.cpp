// The value of a date or time question, from its varstore, the real-time
// clock or the wake-up timer.
#include <algorithm>

#include "engine/control_values.h"
#include "engine/engine.h"
#include "engine/ifr_access.h"
#include "engine/ifr_walk.h"
#include "engine/private_values.h"

namespace {

constexpr UINT8 kStorageMask = 0x30;
constexpr UINTN kRefFlagsOffset = 12;
constexpr UINTN kDateTimeFlagsOffset = offsetof(IfrDate, Flags);
constexpr UINTN kDateBytes = 4;
constexpr UINTN kTimeBytes = 3;
constexpr UINT8 kLastMonth = 12, kLastDay = 31, kLastHour = 23, kLastMinute = 59;

bool IsDate(const ControlRecord& control) { return TypeOf(control) == ControlType::Date; }

UINTN ValueBytes(const ControlRecord& control) {
  const UINTN width = GetQuestionWidth(OpcodeOf(control));
  return std::min(width, IsDate(control) ? kDateBytes : kTimeBytes);
}

EFI_STATUS ReadVarStoreValue(const ControlRecord& control, EFI_TIME* time) {
  UINT8 bytes[kDateBytes] = {};
  const UINTN offset = GetQuestionVarOffset(OpcodeOf(control));
  if (EFI_STATUS s = ReadControlBytes(control, offset, ValueBytes(control), bytes); EFI_ERROR(s)) return s;
  if (IsDate(control)) {
    time->Year = static_cast<UINT16>(bytes[0] | bytes[1] << 8);
    time->Month = bytes[2];
    time->Day = bytes[3];
  } else {
    time->Hour = bytes[0];
    time->Minute = bytes[1];
    time->Second = bytes[2];
  }
  return EFI_SUCCESS;
}

// The given field when it is in range, else the current one when that is,
// else the field's lowest value.
UINT8 InRange(UINT8 given, UINT8 current, UINT8 last, UINT8 lowest) {
  if (given <= last) return given;
  return current <= last ? current : lowest;
}

EFI_STATUS WriteVarStoreValue(const ControlRecord& control, const EFI_TIME& time) {
  EFI_TIME current{};
  IgnoreStatus(GetDateTimeValue(control, &current));
  UINT8 bytes[kDateBytes] = {};
  if (IsDate(control)) {
    bytes[0] = static_cast<UINT8>(time.Year);
    bytes[1] = static_cast<UINT8>(time.Year >> 8);
    bytes[2] = InRange(time.Month, current.Month, kLastMonth, 1);
    bytes[3] = InRange(time.Day, current.Day, kLastDay, 1);
  } else {
    bytes[0] = InRange(time.Hour, current.Hour, kLastHour, 0);
    bytes[1] = InRange(time.Minute, current.Minute, kLastMinute, 0);
    bytes[2] = InRange(time.Second, current.Second, kLastMinute, 0);
  }
  return WriteControlBytes(control, GetQuestionVarOffset(OpcodeOf(control)), ValueBytes(control), bytes);
}

}  // namespace

DateTimeStorage DateTimeStorageOf(const ControlRecord& control) {
  auto op = OpcodeAt(OpcodeOf(control));
  if (!op) return DateTimeStorage::RealTimeClock;
  const UINTN at = KindOf(*op) == IfrOpcode::Ref ? kRefFlagsOffset : kDateTimeFlagsOffset;
  return static_cast<DateTimeStorage>(ReadAt<UINT8>(*op, at).value_or(0) & kStorageMask);
}

EFI_STATUS GetDateTimeValue(const ControlRecord& control, EFI_TIME* time) {
  EFI_RUNTIME_SERVICES& runtime = *EngineServices.RuntimeServices;
  switch (DateTimeStorageOf(control)) {
    case DateTimeStorage::RealTimeClock:
      return runtime.GetTime(time, nullptr);
    case DateTimeStorage::WakeUpTimer: {
      BOOLEAN enabled = FALSE, pending = FALSE;
      return runtime.GetWakeupTime(&enabled, &pending, time);
    }
    case DateTimeStorage::VarStore:
      return ReadVarStoreValue(control, time);
    default:
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS SetDateTimeValue(const ControlRecord& control, const EFI_TIME& time) {
  EFI_RUNTIME_SERVICES& runtime = *EngineServices.RuntimeServices;
  EFI_TIME copy = time;
  switch (DateTimeStorageOf(control)) {
    case DateTimeStorage::RealTimeClock:
      return runtime.SetTime(&copy);
    case DateTimeStorage::WakeUpTimer:
      return runtime.SetWakeupTime(TRUE, &copy);
    case DateTimeStorage::VarStore:
      return WriteVarStoreValue(control, time);
    default:
      return EFI_UNSUPPORTED;
  }
}

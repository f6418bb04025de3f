// Value services between the controls and the variable cache: the value of
// a date or time question wherever it is stored (a varstore, the real-time
// clock or the wake-up timer), and whether a control's value is a password
// that is encoded before it is stored or compared.
#pragma once

#include "engine/ifr_records.h"

// Where a DATE or TIME question keeps its value: bits 4-5 of its flags.
enum class DateTimeStorage : UINT8 {
  VarStore = 0x00,  // a date is UINT16 year, month, day; a time hour, minute, second
  RealTimeClock = 0x10,
  WakeUpTimer = 0x20,
  Unsupported = 0x30,
};
DateTimeStorage DateTimeStorageOf(const ControlRecord& control);

EFI_STATUS GetDateTimeValue(const ControlRecord& control, EFI_TIME* time);
// A varstore date or time keeps the current value of any field out of
// range (or the field's lowest value when the current one is out of range
// too); the year is taken as given.
EFI_STATUS SetDateTimeValue(const ControlRecord& control, const EFI_TIME& time);

// Non-zero when the control's value passes through the password encoder
// before it is stored or compared.
UINT8 IsEncodedPasswordControl(const ControlRecord& control);

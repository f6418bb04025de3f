#include "tests/firmware/runtime.h"

namespace {

FakeRuntime* current = nullptr;

// EFI_TIME's marker for a time zone that is not given.
constexpr INT16 kUnspecifiedTimeZone = 0x07FF;
constexpr INT16 kLargestTimeZoneOffset = 1440;
constexpr UINT32 kClockResolutionHz = 1;
constexpr UINT32 kClockAccuracyPpm = 50'000'000;

EFI_STATUS EFIAPI GetTimeThunk(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities) {
  return current->GetTime(time, capabilities);
}
EFI_STATUS EFIAPI SetTimeThunk(EFI_TIME* time) { return current->SetTime(time); }
void EFIAPI ResetSystemThunk(EFI_RESET_TYPE type, EFI_STATUS status, UINTN size, void* data) {
  current->ResetSystem(type, status, size, data);
}

bool IsLeapYear(UINT16 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

UINT8 DaysInMonth(UINT16 year, UINT8 month) {
  constexpr UINT8 kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool IsValidTime(const EFI_TIME& time) {
  if (time.Year < 1900 || time.Year > 9999 || time.Month < 1 || time.Month > 12) return false;
  if (time.Day < 1 || time.Day > DaysInMonth(time.Year, time.Month)) return false;
  if (time.Hour > 23 || time.Minute > 59 || time.Second > 59 || time.Nanosecond > 999'999'999) return false;
  const bool zoneGiven = time.TimeZone != kUnspecifiedTimeZone;
  return !zoneGiven || (time.TimeZone >= -kLargestTimeZoneOffset && time.TimeZone <= kLargestTimeZoneOffset);
}

FakeRuntime::FakeRuntime(FakeVariables& variables) : variables_(variables) { current = this; }
FakeRuntime::~FakeRuntime() { current = nullptr; }

void FakeRuntime::Install(EFI_RUNTIME_SERVICES& services) {
  services.GetTime = GetTimeThunk;
  services.SetTime = SetTimeThunk;
  services.ResetSystem = ResetSystemThunk;
}

EFI_STATUS FakeRuntime::GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities) {
  if (time == nullptr) return EFI_INVALID_PARAMETER;
  if (EFI_ERROR(clock_status_)) return clock_status_;
  *time = time_;
  if (capabilities != nullptr) *capabilities = {kClockResolutionHz, kClockAccuracyPpm, FALSE};
  return EFI_SUCCESS;
}

EFI_STATUS FakeRuntime::SetTime(const EFI_TIME* time) {
  if (time == nullptr || !IsValidTime(*time)) return EFI_INVALID_PARAMETER;
  if (EFI_ERROR(clock_status_)) return clock_status_;
  time_ = *time;
  return EFI_SUCCESS;
}

void FakeRuntime::ResetSystem(EFI_RESET_TYPE type, EFI_STATUS status, UINTN dataSize, const void* data) {
  const auto* bytes = static_cast<const UINT8*>(data);
  resets_.push_back(
      {type, status, data == nullptr ? std::vector<UINT8>{} : std::vector<UINT8>(bytes, bytes + dataSize)});
  variables_.SetResetPending();
}

#include "update/net/time_random.h"

#include "platform/services.h"

UINT32 GetTimeBasedRandom() {
  EFI_TIME now{};
  // A clock that fails leaves the zero time, which still gives a value.
  IgnoreStatus(RuntimeServices().GetTime(&now, nullptr));
  const UINT32 mixed =
      (UINT32{static_cast<UINT8>(~now.Hour)} << 24) | (UINT32{now.Day} << 16) | (UINT32{now.Minute} << 8) | now.Second;
  return mixed ^ (UINT32{now.Year} << 7) ^ now.Nanosecond;
}

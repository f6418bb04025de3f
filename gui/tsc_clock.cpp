/*
 * Turns time-stamp counter values into milliseconds, using a tick rate that is measured on the
 * first request and then reused.
 */
#include "gui/tsc_clock.h"

#include <bit>

#include "platform/hardware.h"
#include "platform/services.h"

namespace {

constexpr UINTN kCalibrationMicroseconds = 1000;
constexpr uint64_t kCalibrationsPerSecond = 1000;
constexpr uint64_t kMillisecondsPerSecond = 1000;
// r x 1000 must stay within 64 bits: keep r below 2^54.
constexpr int kRemainderBits = 54;

constinit uint64_t TicksPerSecond = 0;

}  // namespace

uint64_t GetTscTicksPerSecond() {
  if (TicksPerSecond != 0) return TicksPerSecond;
  const uint64_t start = ReadTimeStampCounter();
  static_cast<void>(BootServices().Stall(kCalibrationMicroseconds));
  // 3,000,000 ticks during the 1 ms stall give 3,000,000,000 per second.
  TicksPerSecond = (ReadTimeStampCounter() - start) * kCalibrationsPerSecond;
  return TicksPerSecond;
}

uint64_t TscToMilliseconds(uint64_t ticks) {
  const uint64_t f = GetTscTicksPerSecond();
  if (f == 0) return 0;
  // Splitting off whole seconds keeps the product small: at 3,000,000,000 ticks per second,
  // 4,500,000,000 ticks are 1 second and a remainder worth 500, so 1500.
  const uint64_t q = ticks / f;
  const uint64_t r = ticks % f;
  const int width = 64 - std::countl_zero(r);
  // Remainder and divisor are shifted alike, which keeps their ratio and costs only low bits.
  const int s = width > kRemainderBits ? width - kRemainderBits : 0;
  const uint64_t divisor = f >> s;
  if (divisor == 0) return q * kMillisecondsPerSecond;
  return q * kMillisecondsPerSecond + ((r >> s) * kMillisecondsPerSecond) / divisor;
}

uint64_t TscNowMilliseconds() { return TscToMilliseconds(ReadTimeStampCounter()); }

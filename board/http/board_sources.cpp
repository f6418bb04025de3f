#include "board/http/board_sources.h"

#include <cpuid.h>

#include "platform/services.h"

namespace {

constexpr unsigned kRdrandBit = 1u << 30;  // CPUID leaf 1, ECX
// The processor may run short of fresh values for a moment; its makers
// advise ten tries before calling it broken.
constexpr int kRdrandTries = 10;

bool HasRdrand() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & kRdrandBit) != 0;
}

__attribute__((target("rdrnd"))) bool NextRandom(unsigned long long* value) {
  for (int i = 0; i < kRdrandTries; ++i) {
    if (__builtin_ia32_rdrand64_step(value) != 0) return true;
  }
  return false;
}

}  // namespace

bool ReadProcessorRandom(std::span<UINT8> bytes) {
  if (!HasRdrand()) return false;
  while (!bytes.empty()) {
    unsigned long long value = 0;
    if (!NextRandom(&value)) return false;
    const UINTN count = bytes.size() < sizeof(value) ? bytes.size() : sizeof(value);
    __builtin_memcpy(bytes.data(), &value, count);
    bytes = bytes.subspan(count);
  }
  return true;
}

bool ReadFirmwareClock(mbedtls_x509_time* now) {
  EFI_TIME time{};
  if (EFI_ERROR(RuntimeServices().GetTime(&time, nullptr))) return false;
  *now = {
      .year = time.Year, .mon = time.Month, .day = time.Day, .hour = time.Hour, .min = time.Minute, .sec = time.Second};
  return true;
}

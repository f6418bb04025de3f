// Rounding and square roots for the graphics kit. The square root is the
// processor's own instruction; the rest is exact integer arithmetic on the
// value's representation, so no libm is needed.
#include <math.h>
#include <stdint.h>

namespace {

// 2^52: above it every double is already an integer.
constexpr double kIntegralLimit = 4503599627370496.0;

double Truncate(double x) {
  if (!(x > -kIntegralLimit && x < kIntegralLimit)) return x;  // large, infinite or NaN
  return static_cast<double>(static_cast<int64_t>(x));
}

// 2^23, the same limit for floats.
constexpr float kFloatIntegralLimit = 8388608.0F;

float TruncateFloat(float x) {
  if (!(x > -kFloatIntegralLimit && x < kFloatIntegralLimit)) return x;
  return static_cast<float>(static_cast<int32_t>(x));
}

}  // namespace

extern "C" {

double trunc(double x) { return Truncate(x); }

double floor(double x) {
  const double t = Truncate(x);
  return t > x ? t - 1.0 : t;
}

double ceil(double x) {
  const double t = Truncate(x);
  return t < x ? t + 1.0 : t;
}

double sqrt(double x) { return __builtin_sqrt(x); }

double fabs(double x) { return x < 0 ? -x : x; }

long long llround(double x) { return static_cast<long long>(x < 0 ? ceil(x - 0.5) : floor(x + 0.5)); }

long lround(double x) { return static_cast<long>(llround(x)); }

// Rounded in float arithmetic too: lround of the widened float is the very
// call that the compiler turns into lroundf, and the function became an
// endless call of itself, which the optimiser dropped to nothing (every
// typeface size then came out as garbage). The rest after truncation is
// exact in floats.
long lroundf(float x) {
  const float t = TruncateFloat(x);
  const auto whole = static_cast<long>(t);
  const float rest = x - t;
  if (rest >= 0.5F) return whole + 1;
  if (rest <= -0.5F) return whole - 1;
  return whole;
}

// In float arithmetic of their own: the compiler turns a float widened,
// rounded by floor or ceil and narrowed again into a call of floorf or
// ceilf, which here would be a call of the function itself.
float floorf(float x) {
  const float t = TruncateFloat(x);
  return t > x ? t - 1.0F : t;
}

float ceilf(float x) {
  const float t = TruncateFloat(x);
  return t < x ? t + 1.0F : t;
}
float sqrtf(float x) { return __builtin_sqrtf(x); }
float fabsf(float x) { return x < 0 ? -x : x; }

}  // extern "C"

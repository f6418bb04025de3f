// The few floating-point functions that the graphics kit uses outside its
// pixel loops (geometry, rounding of coordinates). Pixel and layout code works
// in integers; nothing here is meant for a loop over pixels.
#pragma once

#define HUGE_VAL __builtin_huge_val()
#define HUGE_VALF __builtin_huge_valf()
#define INFINITY __builtin_inff()
#define NAN __builtin_nanf("")

#define FP_NAN 0
#define FP_INFINITE 1
#define FP_ZERO 2
#define FP_SUBNORMAL 3
#define FP_NORMAL 4

#ifdef __cplusplus
extern "C" {
#endif

double trunc(double x);
double floor(double x);
double ceil(double x);
double sqrt(double x);
double fabs(double x);
long lround(double x);
long long llround(double x);
long lroundf(float x);
float floorf(float x);
float ceilf(float x);
float sqrtf(float x);
float fabsf(float x);

#ifdef __cplusplus
}
#endif

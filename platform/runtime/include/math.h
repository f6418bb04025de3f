// No floating-point library: pixel and layout code works in integers. libc++
// headers want this header to exist; the HUGE_VAL family is enough for them.
#pragma once

#define HUGE_VAL __builtin_huge_val()
#define HUGE_VALF __builtin_huge_valf()
#define INFINITY __builtin_inff()
#define NAN __builtin_nanf("")

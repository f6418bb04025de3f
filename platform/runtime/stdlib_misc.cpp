// The small stdlib functions that the libraries use.
#include <errno.h>
#include <stdlib.h>

// The Microsoft toolchain convention: an image that uses floating point
// defines this symbol, and compilers for the target may reference it.
extern "C" int _fltused = 0;

extern "C" {

int errno = 0;

int abs(int value) { return value < 0 ? -value : value; }
long labs(long value) { return value < 0 ? -value : value; }
long long llabs(long long value) { return value < 0 ? -value : value; }

div_t div(int numerator, int denominator) { return {numerator / denominator, numerator % denominator}; }
ldiv_t ldiv(long numerator, long denominator) { return {numerator / denominator, numerator % denominator}; }
lldiv_t lldiv(long long numerator, long long denominator) { return {numerator / denominator, numerator % denominator}; }

char* getenv(const char*) { return nullptr; }

long strtol(const char* text, char** end, int base) {
  const char* at = text;
  while (*at == ' ' || (*at >= '\t' && *at <= '\r')) ++at;
  const bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  if ((base == 0 || base == 16) && at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) {
    at += 2;
    base = 16;
  } else if (base == 0) {
    base = *at == '0' ? 8 : 10;
  }
  unsigned long value = 0;
  const char* digits = at;
  for (;; ++at) {
    int digit = *at >= '0' && *at <= '9'   ? *at - '0'
                : *at >= 'a' && *at <= 'z' ? *at - 'a' + 10
                : *at >= 'A' && *at <= 'Z' ? *at - 'A' + 10
                                           : 99;
    if (digit >= base) break;
    value = value * static_cast<unsigned long>(base) + static_cast<unsigned long>(digit);
  }
  if (end != nullptr) *end = const_cast<char*>(at == digits ? text : at);
  return negative ? -static_cast<long>(value) : static_cast<long>(value);
}

}  // extern "C"

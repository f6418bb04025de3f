// Allocation over boot-services pool, sorting and the few other stdlib
// functions that the libraries use.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void* malloc(size_t size);
void* calloc(size_t count, size_t size);
void* realloc(void* block, size_t size);
void free(void* block);

typedef struct {
  int quot, rem;
} div_t;
typedef struct {
  long quot, rem;
} ldiv_t;
typedef struct {
  long long quot, rem;
} lldiv_t;

[[noreturn]] void abort(void);
int abs(int value);
long labs(long value);
long long llabs(long long value);
div_t div(int numerator, int denominator);
ldiv_t ldiv(long numerator, long denominator);
lldiv_t lldiv(long long numerator, long long denominator);
void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*));
long strtol(const char* text, char** end, int base);
// There is no environment in firmware: every lookup finds nothing.
char* getenv(const char* name);

#ifdef __cplusplus
}
#endif

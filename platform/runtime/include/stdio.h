// There are no files and no console streams below the firmware tables: the
// declarations exist for library code that is compiled but never opens a
// file (fonts and pictures come from memory). fopen always fails.
#pragma once

#include <stdarg.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RuntimeFile FILE;

#define EOF (-1)
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2

FILE* fopen(const char* path, const char* mode);
int fclose(FILE* file);
size_t fread(void* buffer, size_t size, size_t count, FILE* file);
size_t fwrite(const void* buffer, size_t size, size_t count, FILE* file);
int fseek(FILE* file, long offset, int origin);
long ftell(FILE* file);
int fflush(FILE* file);
int remove(const char* path);
int rename(const char* from, const char* to);

#ifdef __cplusplus
}
#endif

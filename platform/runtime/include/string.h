// The memory and string functions of the firmware runtime.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Copies from low to high addresses, which memmove relies on when the destination lies below the
// source.
void* memcpy(void* destination, const void* source, size_t count);
void* memmove(void* destination, const void* source, size_t count);
void* memset(void* destination, int value, size_t count);
// Compares bytes as unsigned values; a count of zero gives 0.
int memcmp(const void* a, const void* b, size_t count);
void* memchr(const void* block, int value, size_t count);

size_t strlen(const char* text);
int strcmp(const char* a, const char* b);
int strncmp(const char* a, const char* b, size_t count);
char* strchr(const char* text, int character);
char* strrchr(const char* text, int character);
char* strstr(const char* text, const char* part);
char* strcpy(char* destination, const char* source);
// As the C standard has it, a source of count or more characters leaves no terminating zero.
char* strncpy(char* destination, const char* source, size_t count);

#ifdef __cplusplus
}
#endif

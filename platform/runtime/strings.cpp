// The string functions that FreeType, libpng and liblzma call.
#include <stddef.h>
#include <string.h>

extern "C" {

__attribute__((no_builtin)) size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

int strcmp(const char* a, const char* b) {
  for (; *a != '\0' && *a == *b; ++a, ++b) {
  }
  return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

int strncmp(const char* a, const char* b, size_t count) {
  for (; count != 0; --count, ++a, ++b) {
    if (*a != *b || *a == '\0') return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
  }
  return 0;
}

char* strchr(const char* text, int character) {
  for (;; ++text) {
    if (*text == static_cast<char>(character)) return const_cast<char*>(text);
    if (*text == '\0') return nullptr;
  }
}

char* strrchr(const char* text, int character) {
  const char* last = nullptr;
  for (;; ++text) {
    if (*text == static_cast<char>(character)) last = text;
    if (*text == '\0') return const_cast<char*>(last);
  }
}

char* strstr(const char* text, const char* part) {
  const size_t length = strlen(part);
  for (; *text != '\0' || length == 0; ++text) {
    if (strncmp(text, part, length) == 0) return const_cast<char*>(text);
  }
  return nullptr;
}

__attribute__((no_builtin)) char* strcpy(char* destination, const char* source) {
  size_t at = 0;
  for (; source[at] != '\0'; ++at) destination[at] = source[at];
  destination[at] = '\0';
  return destination;
}

__attribute__((no_builtin)) char* strncpy(char* destination, const char* source, size_t count) {
  size_t at = 0;
  for (; at < count && source[at] != '\0'; ++at) destination[at] = source[at];
  for (; at < count; ++at) destination[at] = '\0';
  return destination;
}

}  // extern "C"

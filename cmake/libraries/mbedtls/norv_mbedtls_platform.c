// The stand-in for the library's formatted printing (see the configuration):
// an empty text, terminated whenever there is room.
#include "norv_mbedtls_config.h"

int norv_mbedtls_snprintf(char* text, size_t size, const char* format, ...) {
  (void)format;
  if (size != 0) text[0] = '\0';
  return 0;
}

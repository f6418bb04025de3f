// The conversion state type that libc++ names even without wide characters.
#pragma once

typedef struct {
  int count;
  unsigned int value;
} mbstate_t;

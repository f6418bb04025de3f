// Wide characters are switched off in libc++; its headers still include
// this one for the types.
#pragma once

#include <stddef.h>
#include <bits/types/mbstate_t.h>

typedef unsigned int wint_t;

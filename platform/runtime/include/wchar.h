// Wide characters are switched off in libc++; its headers still include
// this one for the types.
#pragma once

#include <bits/types/mbstate_t.h>
#include <stddef.h>

typedef unsigned int wint_t;

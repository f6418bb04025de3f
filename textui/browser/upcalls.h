// What the text-mode browser asks of the graphical front end (frontend/),
// which sits above it: the function keys and their handlers. The front end
// defines this.
#pragma once

#include <span>

#include "textui/browser/browser.h"

std::span<const FunctionKeyRow> FunctionKeyTable();

// What the form pages of the advanced mode offer the rest of the front end:
// opening a form page by its engine page index.
#pragma once

#include "engine/frontend_upcalls.h"  // OpenFormPage

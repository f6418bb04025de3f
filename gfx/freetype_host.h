// The one FreeType library of the kit: the rasteriser that fills outlines and
// the font host behind typefaces share it. It is created on first use and
// given back by ReleaseFreeType when the graphical runtime ends, after every
// typeface has been destroyed.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace gfx {

// The library, or null when FreeType cannot start (no memory).
FT_Library FreeTypeLibrary();
void ReleaseFreeType();

}  // namespace gfx

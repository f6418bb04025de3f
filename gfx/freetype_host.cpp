#include "gfx/freetype_host.h"

namespace gfx {

namespace {

// A plain pointer rather than an object with a destructor: nothing runs
// global constructors or destructors in the firmware.
FT_Library library = nullptr;

}  // namespace

FT_Library FreeTypeLibrary() {
  if (library == nullptr && FT_Init_FreeType(&library) != 0) library = nullptr;
  return library;
}

void ReleaseFreeType() {
  if (library != nullptr) FT_Done_FreeType(library);
  library = nullptr;
}

}  // namespace gfx

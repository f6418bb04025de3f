// The fonts that text is drawn in. The front end loads the driver's fonts
// when the graphical setup starts and lists them here, each under the
// 16-byte reference that widgets name it by; entry 0 is the default. The
// table only borrows the typefaces. Until it has entries, and whenever the
// font files are missing, the font embedded in the driver stands in.
#pragma once

#include <array>
#include <cstdint>

#include "platform/uefi/base.h"

namespace gfx {
class Typeface;
}

inline constexpr size_t kTypefaceSlots = 8;

struct TypefaceEntry {
  EFI_GUID key{};
  const gfx::Typeface* typeface = nullptr;
};

struct TypefaceList {
  uint16_t count = 0;
  std::array<TypefaceEntry, kTypefaceSlots> entries{};
};

extern constinit TypefaceList TypefaceTable;

// The entry whose key equals `reference` (16 bytes), else the default; null
// only when neither the table nor the embedded font gives a typeface.
const gfx::Typeface* SelectTypeface(const uint8_t* reference);
// The typeface of the embedded font, made on first use.
const gfx::Typeface* EmbeddedTypeface();
// Frees the embedded typeface at the end of a graphical session.
void ReleaseEmbeddedTypeface();

/*
 * Finds a typeface for a 16-byte reference in the shared table, then falls back to entry 0 and
 * last to the embedded font, which is built on demand and kept until released.
 */
#include "gui/text/typeface_table.h"

#include <cstring>
#include <memory>

#include "gfx/typeface.h"
#include "gui/files/embedded_font.h"

constinit TypefaceList TypefaceTable;

namespace {

[[clang::no_destroy]] constinit std::unique_ptr<gfx::Typeface> embedded_typeface;

}  // namespace

const gfx::Typeface* EmbeddedTypeface() {
  if (embedded_typeface == nullptr) {
    const std::span<const uint8_t> data = EmbeddedFontData();
    if (!data.empty()) embedded_typeface = gfx::Typeface::FromMemory(data);
  }
  return embedded_typeface.get();
}

void ReleaseEmbeddedTypeface() { embedded_typeface.reset(); }

const gfx::Typeface* SelectTypeface(const uint8_t* reference) {
  // Capping the count at the eight slots keeps the scan inside the array whatever the table's
  // count says.
  const uint16_t count = std::min<uint16_t>(TypefaceTable.count, kTypefaceSlots);
  if (reference != nullptr) {
    for (uint16_t i = 0; i < count; ++i) {
      const TypefaceEntry& entry = TypefaceTable.entries[i];
      // A matching key without a typeface is passed over, so the search ends at the fallbacks
      // below.
      if (std::memcmp(&entry.key, reference, sizeof(EFI_GUID)) == 0 && entry.typeface != nullptr) {
        return entry.typeface;
      }
    }
  }
  if (count > 0 && TypefaceTable.entries[0].typeface != nullptr) return TypefaceTable.entries[0].typeface;
  return EmbeddedTypeface();
}

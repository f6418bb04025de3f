// The embedded font's bytes, cut from a packaged font when the driver is
// built; the build names the file.
#include "gui/files/embedded_font.h"

namespace {

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wc23-extensions"
alignas(4) constexpr uint8_t kEmbeddedFont[] = {
#embed NORV_EMBEDDED_FONT_FILE
};
#pragma clang diagnostic pop

}  // namespace

std::span<const uint8_t> EmbeddedFontData() { return kEmbeddedFont; }

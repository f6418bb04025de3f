// The colour scheme of the text controls: one attribute for each of the
// fifteen places that a control asks about. Subtitles read places 1 and 2,
// the popups' lists and fields places 14 and 15.
#include <array>

#include "boot/bootflow.h"

namespace {

constexpr std::array<UINT8, kControlColorCount> kControlColorScheme = {
    0x70, 0x08, 0x70, 0x01, 0x70, 0x0F, 0x70, 0x01, 0x70, 0x0F, 0x01, 0x10, 0x0F, 0x0F, 0x10,
};

}  // namespace

UINT64 GetControlColors(const ControlColorOutputs& colors) {
  for (UINTN i = 0; i < colors.size(); ++i) {
    if (colors[i] != nullptr) *colors[i] = kControlColorScheme[i];
  }
  return 0;
}

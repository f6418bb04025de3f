#include <array>
#include <charconv>

#include "gfx/blend.h"
#include "gui/bench/bench_timing.h"
#include "gui/compositor.h"
#include "platform/debug_port.h"

namespace {

// Half-transparent white: the blend of the floor.
constexpr gfx::Pixel kVeil = 0x80808080;

}  // namespace

uint64_t FrameFloorTicks(gfx::Bitmap& frame) {
  const gfx::Rect screen = WholeScreen(frame);
  return MedianTicks([&] {
    for (int32_t y = 0; y < frame.Height(); ++y) {
      gfx::BlendSolidRow(frame.Row(y).data(), static_cast<size_t>(frame.Width()), kVeil);
    }
    BlitDirtyRects(GetScreenBuffer(), 1, &screen, frame.Pixels());
  });
}

void ReportBenchFigure(std::string_view name, uint64_t value) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  DebugPortWrite("bench: ");
  DebugPortWrite(name);
  DebugPortWrite(" ");
  DebugPortLine({digits.data(), end});
}

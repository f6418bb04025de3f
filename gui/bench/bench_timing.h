// What the benchmark's figures share: the median of timed runs, the full
// screen as a rectangle, and the compositor's passes over it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "gfx/bitmap.h"
#include "gfx/geometry.h"
#include "platform/hardware.h"

class CCompositor;
class CLayer;

// Each figure is the median of this many runs, so that one interrupt in
// the emulator does not move it.
inline constexpr int kBenchRuns = 9;

// Time-stamp counter ticks of `work`, the median of kBenchRuns runs.
template <typename Work>
uint64_t MedianTicks(Work&& work) {
  std::array<uint64_t, kBenchRuns> ticks{};
  for (uint64_t& t : ticks) {
    const uint64_t start = ReadTimeStampCounter();
    work();
    t = ReadTimeStampCounter() - start;
  }
  std::nth_element(ticks.begin(), ticks.begin() + kBenchRuns / 2, ticks.end());
  return ticks[kBenchRuns / 2];
}

inline gfx::Rect WholeScreen(const gfx::Bitmap& frame) {
  return {0, 0, static_cast<float>(frame.Width()), static_cast<float>(frame.Height())};
}

// One full-screen integer blend plus one full-screen Blt: the unit that
// every figure is given in.
uint64_t FrameFloorTicks(gfx::Bitmap& frame);
// Writes "bench: NAME VALUE" to the debug port.
void ReportBenchFigure(std::string_view name, uint64_t value);

// The compositor's paint and flush passes over the whole screen.
void PaintAndFlush(CCompositor& compositor, const gfx::Bitmap& frame);

// A screen of rows of cached text, composed and shown once more.
uint64_t CachedTextTicks(CCompositor& compositor, CLayer* desktop, const gfx::Bitmap& frame);
// Laying out a scrolling list of `rows` text rows.
uint64_t LayoutTicks(CLayer* desktop, int32_t rows);

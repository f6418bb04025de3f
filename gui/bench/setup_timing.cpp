/*
 * Turns events of a setup session into timing figures on the debug port. The Note functions share
 * one record, which holds the latest key with its time and two flags for the first page. The
 * reports come together in NoteFrameBlitted: it writes the areas, closes a pending key interval
 * and, once the first page is marked as shown, reports the page time and measures the frame floor
 * a single time.
 */
#include "gui/bench/setup_timing.h"

#include <array>
#include <charconv>

#include "boot/post_keys.h"
#include "gui/bench/bench_timing.h"
#include "gui/compositor.h"
#include "platform/debug_port.h"
#include "platform/hardware.h"

namespace {

struct SetupTiming {
  bool page_shown = false;  // the first page is built; its frame comes next
  bool floor_measured = false;
  uint64_t key_ticks = 0;  // when the pending key was read; 0 for none
  KeyEventRecord key{};
};
constinit SetupTiming Timing;

void AppendHex(std::array<char, 32>& text, char*& at, uint32_t value) {
  at = std::to_chars(at, text.data() + text.size(), value, 16).ptr;
}

// Hexadecimal digits carry no leading zeros: scan code 0x17 with character 0 gives "key_s17_c0".
void ReportKey(uint64_t ticks) {
  std::array<char, 32> name{};
  char* at = name.data();
  *at++ = 'k';
  *at++ = 'e';
  *at++ = 'y';
  *at++ = '_';
  *at++ = 's';
  AppendHex(name, at, Timing.key.KeyData.Key.ScanCode);
  *at++ = '_';
  *at++ = 'c';
  AppendHex(name, at, Timing.key.KeyData.Key.UnicodeChar);
  ReportBenchFigure({name.data(), at}, ticks);
}

void ReportArea(const gfx::IRect& area) {
  std::array<char, 64> text{};
  char* at = text.data();
  for (const int32_t value : {area.left, area.top, area.Width(), area.Height()}) {
    *at++ = ' ';
    at = std::to_chars(at, text.data() + text.size(), value).ptr;
  }
  DebugPortWrite("bench: area");
  DebugPortLine({text.data(), at});
}

// The floor blends the frame and shows it; the whole screen is composed
// again afterwards, so that nothing of the blend stays on screen.
void MeasureFrameFloor() {
  CCompositor& compositor = GetCompositor();
  if (!compositor.frame) return;
  ReportBenchFigure("frame_floor", FrameFloorTicks(*compositor.frame));
  AddDirtyRect(compositor, WholeScreen(*compositor.frame));
}

}  // namespace

void NoteSessionStarted() {
  if (FirstSetupKeyTicks != 0) ReportBenchFigure("setup_key_to_session", ReadTimeStampCounter() - FirstSetupKeyTicks);
}

void NoteFirstPageShown() { Timing.page_shown = true; }

void NoteKeyRead(const KeyEventRecord& key) {
  // A key that comes before the previous one was reported replaces it, so the figure counts from
  // the latest key.
  Timing.key = key;
  Timing.key_ticks = ReadTimeStampCounter();
}

void NoteFrameBlitted(std::span<const gfx::Rect> areas) {
  const uint64_t now = ReadTimeStampCounter();
  // These writes take time themselves; the counter was read before them, which keeps them out of
  // the figures.
  for (const gfx::Rect& area : areas) ReportArea(area.RoundOut());
  if (Timing.key_ticks != 0) {
    ReportKey(now - Timing.key_ticks);
    Timing.key_ticks = 0;
  }
  if (!Timing.page_shown || Timing.floor_measured) return;
  if (FirstSetupKeyTicks != 0) ReportBenchFigure("setup_key_to_page", now - FirstSetupKeyTicks);
  // Set before measuring, because the floor marks the whole screen dirty and the flush that
  // follows comes back here.
  Timing.floor_measured = true;
  MeasureFrameFloor();
}

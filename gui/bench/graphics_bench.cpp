#include "gui/bench/graphics_bench.h"

#include "gfx/canvas.h"
#include "gui/application.h"
#include "gui/bench/bench_scene.h"
#include "gui/bench/bench_timing.h"
#include "gui/compositor.h"
#include "gui/layer.h"
#include "platform/debug_port.h"

namespace {

constexpr uint32_t kGround = 0xFF16181A;
constexpr uint8_t kHalfAlpha = 128;
constexpr int32_t kFewRows = 50;
constexpr int32_t kManyRows = 500;

// A full-screen opaque picture copied into the frame by the canvas.
uint64_t OpaqueCopy(gfx::Canvas& canvas, const gfx::Bitmap& frame) {
  std::optional<gfx::Bitmap> picture = gfx::Bitmap::Allocate(frame.Width(), frame.Height());
  if (!picture) return 0;
  picture->Erase(kGround);
  picture->SetOpaque(true);
  return MedianTicks([&] { canvas.DrawBitmap(*picture, 0, 0); });
}

// A full-screen layer at half alpha over the desktop, composed into the
// frame and shown.
uint64_t TranslucentLayer(CCompositor& compositor, CLayer* desktop, const gfx::Bitmap& frame) {
  auto* veil = new CLayer(desktop);
  veil->SetWidth(desktop->GetWidth());
  veil->SetHeight(desktop->GetHeight());
  veil->SetBackgroundColor(kGround);
  veil->SetAlpha(kHalfAlpha);
  PaintAndFlush(compositor, frame);  // paints the layer's store once
  const uint64_t ticks = MedianTicks([&] { PaintAndFlush(compositor, frame); });
  desktop->RemoveChild(veil);
  PaintAndFlush(compositor, frame);
  return ticks;
}

// Counts the Blt calls that reach the screen while it stands in for the
// graphics output.
constinit EFI_GRAPHICS_OUTPUT_PROTOCOL* CountedOutput = nullptr;
constinit uint64_t BltCount = 0;

EFI_STATUS EFIAPI CountingBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                              EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN sx, UINTN sy, UINTN dx, UINTN dy,
                              UINTN width, UINTN height, UINTN delta) {
  ++BltCount;
  return CountedOutput->Blt(CountedOutput, buffer, operation, sx, sy, dx, dy, width, height, delta);
}

// Paint and flush passes with nothing changed: the count of their Blts. The
// figures before leave areas to recompose (the layout lists were added and
// removed), so one pass shows them first and is not counted.
uint64_t IdleBlts(CCompositor& compositor) {
  CScreenBuffer& screen = GetScreenBuffer();
  if (screen.gop == nullptr) return 0;
  compositor.OnPaintEvent(PaintEvent::kPaint, 0);
  compositor.OnPaintEvent(PaintEvent::kFlush, 0);
  EFI_GRAPHICS_OUTPUT_PROTOCOL counting = *screen.gop;
  counting.Blt = CountingBlt;
  CountedOutput = screen.gop;
  BltCount = 0;
  screen.gop = &counting;
  for (int i = 0; i < kBenchRuns; ++i) {
    compositor.OnPaintEvent(PaintEvent::kPaint, 0);
    compositor.OnPaintEvent(PaintEvent::kFlush, 0);
  }
  screen.gop = CountedOutput;
  CountedOutput = nullptr;
  return BltCount;
}

}  // namespace

void PaintAndFlush(CCompositor& compositor, const gfx::Bitmap& frame) {
  AddDirtyRect(compositor, WholeScreen(frame));
  compositor.OnPaintEvent(PaintEvent::kPaint, 0);
  compositor.OnPaintEvent(PaintEvent::kFlush, 0);
}

EFI_STATUS RunGraphicsBench(CLayer* desktop) {
  CCompositor& compositor = GetCompositor();
  if (desktop == nullptr || !compositor.frame || compositor.frame_canvas == nullptr) return EFI_NOT_READY;
  gfx::Bitmap& frame = *compositor.frame;
  PaintAndFlush(compositor, frame);  // the desktop as it stands, painted
  ReportBenchFigure("frame_floor", FrameFloorTicks(frame));
  ReportBenchFigure("opaque_copy", OpaqueCopy(*compositor.frame_canvas, frame));
  ReportBenchFigure("translucent_layer", TranslucentLayer(compositor, desktop, frame));
  ReportBenchFigure("cached_text", CachedTextTicks(compositor, desktop, frame));
  ReportBenchFigure("layout_50_rows", LayoutTicks(desktop, kFewRows));
  ReportBenchFigure("layout_500_rows", LayoutTicks(desktop, kManyRows));
  ReportBenchFigure("idle_blts", IdleBlts(compositor));
  DebugPortLine("bench: done");
  return ShowBenchScene(desktop);
}

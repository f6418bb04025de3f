#include "gui/compositor.h"

#include "build_settings.h"
#include "gfx/blend.h"
#include "gui/application.h"
#include "gui/bench/setup_timing.h"
#include "gui/layer.h"

namespace {

constexpr uint32_t kPaintValue = 0;
constexpr uint32_t kFlushValue = 1;
constexpr gfx::Pixel kFrameGround = 0xFF000000;  // what no layer covers shows black
constexpr int32_t kOpaqueAlpha = 255;

[[clang::no_destroy]] constinit CCompositor Compositor;

// Each entry starts from the ground, so translucent layers blend once.
void FillFrame(gfx::Bitmap& frame, const gfx::IRect& area) {
  for (int32_t y = area.top; y < area.bottom; ++y) {
    gfx::FillRow(&frame.At(area.left, y), static_cast<size_t>(area.Width()), kFrameGround);
  }
}

}  // namespace

CCompositor& GetCompositor() { return Compositor; }

bool CCompositor::Bind(CLayer* root) {
  frame = gfx::Bitmap::Allocate(root->GetWidth(), root->GetHeight());
  if (!frame) return false;
  frame_canvas = std::make_unique<gfx::Canvas>(*frame);
  root_layer = root;
  dirty = {};
  dirty.screen = root->GetBounds();
  CApplication& app = GetApplication();
  paint_subscription = AddPaintSubscriber(app, this, PaintEvent::kPaint, kPaintValue);
  flush_subscription = AddPaintSubscriber(app, this, PaintEvent::kFlush, kFlushValue);
  return true;
}

void CCompositor::Unbind() {
  CApplication& app = GetApplication();
  for (PaintSubscriberEntry& entry : app.paint_subscribers) {
    if (entry.subscriber == this) entry = {};
  }
  frame_canvas.reset();
  frame.reset();
  *this = CCompositor{};
}

void CCompositor::Forget(const CLayer* layer) {
  if (root_layer == layer) root_layer = nullptr;
  if (cursor_layer == layer) cursor_layer = nullptr;
  if (hint_layer == layer) hint_layer = nullptr;
  if (key_fallback_layer == layer) key_fallback_layer = nullptr;
}

void CCompositor::OnPaintEvent(PaintEvent event, uint32_t value) {
  if (event == PaintEvent::kPaint) {
    if (root_layer != nullptr) root_layer->Render();
    paint_pending = 0;
  } else if (event == PaintEvent::kFlush) {
    Flush();
  }
}

void CCompositor::Flush() {
  if (root_layer != nullptr && frame) {
    // What lies behind a blurring layer must be composed whole before it is
    // blurred, so such a flush covers the screen.
    if (dirty.count > 0 && root_layer->HasBlurBehind()) {
      dirty.count = 1;
      dirty.rects[0] = dirty.screen;
    }
    dirty.Separate();
    for (int32_t i = 0; i < dirty.count; ++i) {
      const gfx::IRect area = dirty.rects[i].RoundOut().Intersect({0, 0, frame->Width(), frame->Height()});
      if (area.IsEmpty()) continue;
      // Composing starts at the last layer that hides everything before it
      // in the area, and then no ground shows.
      const CLayer* cover = root_layer->FindOpaqueCover(area, kOpaqueAlpha);
      if (cover == nullptr) FillFrame(*frame, area);
      // A turned layer is drawn whole and cut here, at the entry's edges.
      frame_canvas->Save(gfx::Canvas::kSaveClip);
      frame_canvas->ClipRect(dirty.rects[i]);
      root_layer->Compose(*frame_canvas, dirty.rects[i], kOpaqueAlpha, cover);
      frame_canvas->Restore();
    }
    BlitDirtyRects(GetScreenBuffer(), dirty.count, dirty.rects.data(), frame->Pixels());
  }
  const int32_t blitted = root_layer != nullptr && frame ? dirty.count : 0;
  dirty.count = 0;
  flush_pending = 0;
  // After the reset: what the timing adds to the screen is flushed next.
  if constexpr (kSetupTiming) {
    if (blitted > 0) NoteFrameBlitted({dirty.rects.data(), static_cast<size_t>(blitted)});
  }
}

void InvalidateLayer(CCompositor& compositor, CLayer* layer) {
  layer->MarkDirty();
  if (compositor.paint_pending != 0) return;
  GetApplication().paint_request = 1;
  compositor.paint_pending = 1;
}

void AddDirtyRect(CCompositor& compositor, const CLayer* layer) { AddDirtyRect(compositor, layer->GetDirtyBounds()); }

void AddDirtyRect(CCompositor& compositor, gfx::Rect area) {
  if (compositor.root_layer == nullptr) return;
  if (!area.IntersectWith(compositor.dirty.screen)) return;
  compositor.dirty.Add(area);
  if (compositor.flush_pending != 0) return;
  GetApplication().flush_request = 1;
  compositor.flush_pending = 1;
}

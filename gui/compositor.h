// The compositor turns the layer tree into pixels: dirty layers paint into
// their stores at the paint event, and at the flush event the recorded
// screen areas are composed into the frame and copied to the screen with
// one Blt each. It is the application's paint subscriber for both events.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "gfx/canvas.h"
#include "gui/listeners.h"
#include "platform/uefi/graphics_output.h"

class CLayer;

inline constexpr int32_t kDirtyRectSlots = 40;

// Screen areas changed since the last flush. Overlapping areas merge; the
// area after the last slot turns the next flush into a full-screen one.
struct DirtyRectList {
  int32_t count = 0;
  std::array<gfx::Rect, kDirtyRectSlots> rects{};
  gfx::Rect screen{};

  void Add(gfx::Rect area);
  // Merges until no two entries overlap, so that each pixel is composed
  // exactly once; emptied entries stay counted.
  void Separate();
};

// The screen that flushes reach: the graphics output and its mode's size.
struct CScreenBuffer {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  std::unique_ptr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL[]> saved;
};

CScreenBuffer& GetScreenBuffer();
// Takes the graphics output's current mode as the screen.
void BindScreenBuffer(CScreenBuffer& buffer, EFI_GRAPHICS_OUTPUT_PROTOCOL* gop);
void CaptureScreen(CScreenBuffer& buffer);
void RestoreScreen(CScreenBuffer& buffer);
void BlitDirtyRects(CScreenBuffer& buffer, int32_t count, const gfx::Rect* rects, const gfx::Pixel* pixels);

class CCompositor final : public CPaintSubscriber {
 public:
  void OnPaintEvent(PaintEvent event, uint32_t value) override;

  // Binds the tree below `root` to a frame of the root's size and
  // subscribes to the paint events; false when the frame cannot be made.
  bool Bind(CLayer* root);
  // Ends a session: unsubscribes, frees the frame, forgets every layer.
  void Unbind();
  void Forget(const CLayer* layer);

  uint8_t flush_pending = 0;
  uint8_t paint_pending = 0;
  int32_t paint_subscription = -1;
  int32_t flush_subscription = -1;
  CLayer* root_layer = nullptr;
  CLayer* cursor_layer = nullptr;
  CLayer* hint_layer = nullptr;
  CLayer* key_fallback_layer = nullptr;
  std::optional<gfx::Bitmap> frame;
  std::unique_ptr<gfx::Canvas> frame_canvas;
  DirtyRectList dirty;

 private:
  void Flush();
};

CCompositor& GetCompositor();
// Marks the layer for repainting and asks for a paint pass.
void InvalidateLayer(CCompositor& compositor, CLayer* layer);
// Records the layer's screen area (or any area) for the next flush.
void AddDirtyRect(CCompositor& compositor, const CLayer* layer);
void AddDirtyRect(CCompositor& compositor, gfx::Rect area);

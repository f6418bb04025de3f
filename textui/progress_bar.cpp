// The progress bar of the quiet-boot logo screen: a grey frame on black,
// filled step by step.
#include "textui/progress_bar.h"

#include "engine/memory.h"
#include "textui/graphical_post.h"
#include "textui/graphics.h"
#include "textui/post_services.h"

namespace {

constexpr UINT8 kBarGrey = 0xC0;
constexpr UINT64 kBorderPixels = 2;

EFI_GRAPHICS_OUTPUT_BLT_PIXEL* NewPixel(UINT8 grey) {
  auto* pixel =
      static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(EngineAllocateZeroPool(sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL)));
  if (pixel != nullptr) *pixel = {.Blue = grey, .Green = grey, .Red = grey, .Reserved = 0};
  return pixel;
}

void Fill(UINT64 x, UINT64 y, UINT64 width, UINT64 height, const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixel) {
  FillScreenRect(static_cast<UINT32>(x), static_cast<UINT32>(y), static_cast<UINT32>(width),
                 static_cast<UINT32>(height), *pixel);
}

void DrawProgressBar() {
  ProgressBarRecord& bar = ProgressBar;
  bar.Filled += bar.Step;
  if (!bar.DrawAllowed || bar.Filled > bar.Width) return;
  Fill(bar.X, bar.Y, bar.Width, bar.Height, bar.Background);
  Fill(bar.X, bar.Y, bar.Filled, bar.Height, bar.Bar);
  if (bar.Width < kBorderPixels || bar.Height < kBorderPixels) return;
  Fill(bar.X, bar.Y, bar.Width, kBorderPixels, bar.Border);
  Fill(bar.X, bar.Y + bar.Height - kBorderPixels, bar.Width, kBorderPixels, bar.Border);
  Fill(bar.X, bar.Y, kBorderPixels, bar.Height, bar.Border);
  Fill(bar.X + bar.Width - kBorderPixels, bar.Y, kBorderPixels, bar.Height, bar.Border);
}

}  // namespace

void ReleaseProgressBar() {
  IgnoreStatus(FreePoolAndClear(&ProgressBar.Background));
  IgnoreStatus(FreePoolAndClear(&ProgressBar.Border));
  IgnoreStatus(FreePoolAndClear(&ProgressBar.Bar));
  ProgressBar.SetUp = false;
}

EFI_STATUS EFIAPI InitProgressBar(UINT64 x, UINT64 y, UINT64 width, UINT64 height, UINT64 steps) {
  if (GRAPHICAL_POST_PROTOCOL* post = GraphicalPostToForwardTo(); post != nullptr) {
    return post->InitProgressBar(x, y, width, height, steps);
  }
  if (steps == 0) return EFI_INVALID_PARAMETER;
  ReleaseProgressBar();
  ProgressBarRecord& bar = ProgressBar;
  bar.Background = NewPixel(0);
  bar.Border = NewPixel(kBarGrey);
  bar.Bar = NewPixel(kBarGrey);
  if (bar.Background == nullptr || bar.Border == nullptr || bar.Bar == nullptr) {
    ReleaseProgressBar();
    return EFI_OUT_OF_RESOURCES;
  }
  bar.X = x;
  bar.Y = y;
  bar.Step = width / steps;
  bar.Width = bar.Step * steps;
  bar.Height = height;
  bar.DrawAllowed = false;
  bar.SetUp = true;
  return EFI_SUCCESS;
}

EFI_STATUS AdvanceProgressBar() {
  if (GRAPHICAL_POST_PROTOCOL* post = GraphicalPostToForwardTo(); post != nullptr) return post->AdvanceProgressBar();
  if (!ProgressBar.SetUp) return EFI_UNSUPPORTED;
  DrawProgressBar();
  return EFI_SUCCESS;
}

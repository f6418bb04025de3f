// A layer's off-screen surface: a canvas over a bitmap whose pixels the
// store owns. Created transparent; there is no store for a size that is not
// positive or whose pixel count overflows.
#pragma once

#include <memory>

#include "gfx/canvas.h"

struct LayerBackingStore {
  static std::unique_ptr<LayerBackingStore> Create(int32_t width, int32_t height);

  explicit LayerBackingStore(gfx::Bitmap pixels) : bitmap(std::move(pixels)), canvas(bitmap) {}

  gfx::Bitmap bitmap;
  gfx::Canvas canvas;
};

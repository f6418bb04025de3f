// The dial gauge's own needle: a line from the pivot, drawn pointing up
// (12 o'clock) to the inner end of the ticks, with a hub on the pivot. It
// paints into the needle layer, which the gauge turns to the value, and
// gives way to a needle picture once one is shown on that layer.
#pragma once

#include <cstdint>

#include "gui/object.h"

class CGaugeNeedle final : public CObject {
 public:
  // The layer is created under `parent` with the needle as its owner; the
  // creator drops its reference afterwards.
  explicit CGaugeNeedle(CLayer* parent);

  void Paint(gfx::Canvas& canvas) override;

  int32_t tip_y = 0;  // in the layer, above the pivot
  int32_t pivot_x = 0;
  int32_t pivot_y = 0;
  uint32_t color = 0xFFD06515;
};

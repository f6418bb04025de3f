#include "gui/compositor.h"

void DirtyRectList::Add(gfx::Rect area) {
  for (int32_t i = 0; i < count; ++i) {
    if (!rects[i].Overlaps(area)) continue;
    rects[i].Join(area);
    for (int32_t j = i + 1; j < count; ++j) {
      if (!rects[j].Overlaps(rects[i])) continue;
      rects[i].Join(rects[j]);
      rects[j] = {};
    }
    return;
  }
  if (count == kDirtyRectSlots) {
    rects[0] = screen;
    count = 1;
    return;
  }
  rects[count++] = area;
}

void DirtyRectList::Separate() {
  bool merged = true;
  while (merged) {
    merged = false;
    for (int32_t i = 0; i < count; ++i) {
      for (int32_t j = i + 1; j < count; ++j) {
        if (!rects[i].Overlaps(rects[j])) continue;
        rects[i].Join(rects[j]);
        rects[j] = {};
        merged = true;
      }
    }
  }
}

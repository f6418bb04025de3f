// The pointer cursor: a 32 x 32 layer that shows the arrow or the hand of
// the built-in image pack. The compositor keeps its layer on top.
#pragma once

#include "gui/object.h"

inline constexpr int32_t kCursorSize = 32;

class CCursorElement final : public CObject {
 public:
  explicit CCursorElement(CLayer* parent);
};

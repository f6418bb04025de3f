// Points and rectangles of the 2D kit. Rect is the callers' currency (f32
// edges, right and bottom exclusive); IRect is what the pixel loops work in.
#pragma once

#include <algorithm>
#include <cstdint>

namespace gfx {

struct Point {
  float x = 0;
  float y = 0;
};

struct IRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  constexpr int32_t Width() const { return right - left; }
  constexpr int32_t Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
  constexpr IRect Intersect(const IRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  constexpr IRect Outset(int32_t by) const { return {left - by, top - by, right + by, bottom + by}; }
  // True when every pixel of a non-empty `other` lies inside this rectangle.
  constexpr bool Contains(const IRect& other) const {
    return !other.IsEmpty() && other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
  }
  constexpr bool operator==(const IRect&) const = default;
};

struct Rect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;

  static constexpr Rect FromSize(float width, float height) { return {0, 0, width, height}; }
  constexpr float Width() const { return right - left; }
  constexpr float Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return !(left < right && top < bottom); }
  constexpr bool operator==(const Rect&) const = default;

  // Clips this rectangle to `other`; false, and this left as it was, when they do not overlap.
  constexpr bool IntersectWith(const Rect& other) {
    const Rect clipped{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                       std::min(bottom, other.bottom)};
    if (clipped.IsEmpty()) return false;
    *this = clipped;
    return true;
  }
  // Grows this rectangle to cover `other`; an empty rectangle on either side adds nothing.
  constexpr void Join(const Rect& other) {
    if (other.IsEmpty()) return;
    if (IsEmpty()) {
      *this = other;
      return;
    }
    *this = {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
             std::max(bottom, other.bottom)};
  }
  // True only when both are non-empty and share an area of positive size.
  constexpr bool Overlaps(const Rect& other) const {
    return !IsEmpty() && !other.IsEmpty() && left < other.right && other.left < right && top < other.bottom &&
           other.top < bottom;
  }
  // The whole pixels that the rectangle touches.
  IRect RoundOut() const;
};

}  // namespace gfx

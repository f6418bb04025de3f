/*
 * Packs children into rows by trial: a child starts at the corner and is moved past each layer it
 * would overlap until it finds a free spot. Layout first collects the excluded children as fixed
 * obstacles, then places the others one by one, each becoming an obstacle for those after it. The
 * resulting height goes into content_height, which the owning container reads. Adding or removing
 * a child updates the order entries first and then lays out everything again.
 */
#include "gui/containers/stack_layout.h"

#include <algorithm>
#include <new>

#include "gui/layer.h"

namespace {

// Gap between children packed from the bottom-right corner, and their
// distance from the right edge.
constexpr float kReverseGap = 15.0F;
constexpr int32_t kReverseRightEdge = 10;

bool Overlaps(const CLayer* placed, int32_t x, int32_t y, int32_t w, int32_t h) {
  const gfx::Rect a{static_cast<float>(placed->GetX()), static_cast<float>(placed->GetY()),
                    static_cast<float>(placed->GetX() + placed->GetWidth()),
                    static_cast<float>(placed->GetY() + placed->GetHeight())};
  const gfx::Rect b{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w), static_cast<float>(y + h)};
  return a.Overlaps(b);
}

// Returns the first overlap in placement order, which decides the layer that the candidate steps
// past next.
const CLayer* Obstacle(std::span<CLayer*> placed, size_t count, int32_t x, int32_t y, int32_t w, int32_t h) {
  for (size_t i = 0; i < count; ++i) {
    if (Overlaps(placed[i], x, y, w, h)) return placed[i];
  }
  return nullptr;
}

}  // namespace

// Reads only the layers already in the list, so the caller must place children in order and append
// each one afterwards.
void CStackLayout::Place(CLayer* layer, CLayer* child, std::span<CLayer*> placed, size_t count) {
  const int32_t w = child->GetWidth();
  const int32_t h = child->GetHeight();
  const bool reverse = mode == kStackFromBottomRight;
  int32_t x = reverse ? layer->GetWidth() - kReverseRightEdge - w : left_margin;
  int32_t y = reverse ? layer->GetHeight() - h : top_margin;
  // Each obstacle moves the candidate right (or left) or to a lower row, so
  // the walk ends; the bound keeps it finite whatever the sizes.
  for (size_t steps = 0; steps <= 2 * count + 1; ++steps) {
    const CLayer* obstacle = Obstacle(placed, count, x, y, w, h);
    if (obstacle == nullptr) break;
    const int32_t obstacle_bottom = obstacle->GetY() + obstacle->GetHeight();
    if (reverse) {
      // In a layer 200 wide, children of 50 start at 200 - 10 - 50 = 140, then 140 - 50 - 15 = 75,
      // then 10; the next would be at -55, so it goes to the left margin in another row.
      x = static_cast<int32_t>(static_cast<float>(obstacle->GetX()) - static_cast<float>(w) - kReverseGap);
      if (x < 0) {
        x = left_margin;
        y = vertical_gap + obstacle_bottom;
      }
    } else {
      x = horizontal_gap + obstacle->GetX() + obstacle->GetWidth();
      // With a layer of 100, no margin, a gap of 5 and children of 40, the second lands at 45 and
      // ends at 85. The third would start at 90 and end at 130, so it wraps below the obstacle. A
      // child wider than the layer still gets the left margin.
      if (x + w > layer->GetWidth()) {
        x = left_margin;
        y = vertical_gap + obstacle_bottom;
      }
    }
  }
  child->SetX(x);
  child->SetY(y);
}

void CStackLayout::Layout(CLayer* layer) {
  if (layer == nullptr) return;
  const size_t room = order_.Capacity() + 1;
  // If memory runs out the children keep their positions and content_height its last value.
  std::unique_ptr<CLayer*[]> list(new (std::nothrow) CLayer*[room]);
  if (list == nullptr) return;
  std::span<CLayer*> placed(list.get(), room);
  size_t count = 0;
  const bool reverse = mode == kStackFromBottomRight;
  const auto first = [&] { return reverse ? layer->GetLastChild() : layer->GetFirstChild(); };
  const auto step = [&](CLayer* c) { return reverse ? c->GetPrevSibling() : c->GetNextSibling(); };
  // Excluded children are gathered before anything is placed, so that even the first child avoids
  // those that come later among the siblings.
  for (CLayer* child = first(); child != nullptr; child = step(child)) {
    if (child->exclude_from_layout && count < room) placed[count++] = child;
  }
  for (CLayer* child = first(); child != nullptr; child = step(child)) {
    if (child->exclude_from_layout) continue;
    Place(layer, child, placed, count);
    // A child beyond the room of the list is still placed, but later ones do not avoid it.
    if (count < room) placed[count++] = child;
  }
  MeasureContent(layer);
}

// The run of children up to the first hidden one sets the height.
void CStackLayout::MeasureContent(const CLayer* layer) {
  const CLayer* first = layer->GetFirstChild();
  const bool shown = first != nullptr && first->GetVisible();
  int32_t top = shown ? first->GetY() : 0;
  int32_t bottom = 0;
  for (const CLayer* child = first; child != nullptr && child->GetVisible(); child = child->GetNextSibling()) {
    top = std::min(top, child->GetY());
    bottom = std::max(bottom, child->GetY() + child->GetHeight());
  }
  // The top margin is counted at both ends: children covering 4 to 48 with a margin of 4 give 44 +
  // 8 = 52. An empty span gives 0 with no margins.
  content_height = bottom - top == 0 ? 0 : bottom - top + 2 * top_margin;
}

void CStackLayout::OnChildAdded(CLayer* layer, CLayer* child) {
  AddItem(child);
  Layout(layer);
}

// The entry goes with the child, so applying the order never relinks it.
void CStackLayout::OnChildRemoved(CLayer* layer, CLayer* child) {
  order_.Drop(child);
  Layout(layer);
}

// The pages of the widget gallery and what they share: each builder puts
// its widgets on a page layer as a person should see them, in their
// states, with a caption over each group.
#pragma once

#include <cstdint>
#include <span>

#include "gui/layer.h"
#include "gui/widgets/widget.h"

namespace gallery {

inline constexpr uint32_t kGround = 0xFF16181A;
inline constexpr uint32_t kPanel = 0xFF2B2C2D;
inline constexpr uint32_t kItem = 0xFF45474A;
inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kAccent = 0xFF1CECFE;
inline constexpr uint32_t kDisabled = 0xFF727271;

// Little-endian numbers for the style nodes.
struct Number {
  uint8_t bytes[4];
};
constexpr Number Le(uint32_t value) {
  return {{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
           static_cast<uint8_t>(value >> 24)}};
}
constexpr uint32_t Id(StylePropertyId id) { return static_cast<uint32_t>(id); }

// Links the nodes of a list in their order; the lists live as long as the
// driver, as the widgets keep them.
const StylePropertyList* Chain(std::span<StylePropertyList> nodes);

template <typename Widget>
Widget* Place(CLayer* parent, int32_t x, int32_t y, int32_t w, int32_t h) {
  auto* widget = new Widget(parent);
  widget->Release();  // its layer keeps it
  CLayer* layer = widget->GetLayer();
  layer->SetX(x);
  layer->SetY(y);
  layer->SetWidth(w);
  layer->SetHeight(h);
  return widget;
}

void Caption(CLayer* parent, int32_t x, int32_t y, const char16_t* text);
void Focusable(CWidget* widget);
// A copy of a text as a string value, end mark included.
void SetTextValue(CWidget* widget, const char16_t* text);

// The pages, in their order.
void AddButtonsPage(CLayer* page);
void AddPickersPage(CLayer* page);
void AddEntryPage(CLayer* page);
void AddContainersPage(CLayer* page);

}  // namespace gallery

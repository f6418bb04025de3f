// The item button's looks: a picture on the text holder or a ground of the
// own layer, the text's colour and ground, and the icon.
#include "gui/layer.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/item_button.h"
#include "gui/widgets/controls/state_images.h"

namespace {

constexpr uint32_t kSelectedAlpha = 0x14000000;
constexpr uint32_t kAlphaMask = 0xFF000000;

IconSlot IconOf(StateSlot look) {
  switch (look) {
    case StateSlot::kFocused:
      return IconSlot::kFocused;
    case StateSlot::kHovered:
      return IconSlot::kHovered;
    case StateSlot::kHoverFocus:
      return IconSlot::kHoverFocus;
    case StateSlot::kDisabled:
      return IconSlot::kDisabled;
    case StateSlot::kNormal:
      break;
  }
  return IconSlot::kNormal;
}

bool HasPicture(const CWidget& widget, StateSlot look) {
  switch (look) {
    case StateSlot::kFocused:
      return widget.has_focused_image != 0;
    case StateSlot::kHovered:
      return widget.has_hovered_image != 0;
    case StateSlot::kHoverFocus:
      return widget.has_hover_focus_image != 0;
    case StateSlot::kDisabled:
      return widget.has_disabled_image != 0;
    case StateSlot::kNormal:
      break;
  }
  return StateImage(widget, StateSlot::kNormal).has_value();
}

void SetBackground(CLayer* layer, uint32_t color, bool also_zero) {
  if ((color != 0 || also_zero) && layer->GetBackgroundColor() != color) layer->SetBackgroundColor(color);
}

}  // namespace

void CItemButton::UpdateStateColors() {
  CWidget::UpdateStateColors();
  if (GetState() == WidgetState::kDisabled || dimmed != 0) {
    ApplyLook(StateSlot::kDisabled, false);
  } else if (hovered != 0 && focused == 0) {
    ApplyLook(StateSlot::kHovered, false);
  } else if (hovered != 0) {
    ApplyLook(StateSlot::kHoverFocus, false);
  } else if (focused != 0) {
    ApplyLook(StateSlot::kFocused, false);
  } else if (selected != 0) {
    ApplyLook(StateSlot::kFocused, true);
  } else {
    ApplyLook(StateSlot::kNormal, false);
  }
}

// A selected button that is not focused shows the focused look faintly and
// the selected text colour.
void CItemButton::ApplyLook(StateSlot look, bool selected_only) {
  const auto index = static_cast<size_t>(look);
  CLayer* own = GetLayer();
  if (HasPicture(*this, look)) {
    holder_->SetImageVisible(true);
    if (const auto picture = StateImage(*this, look)) ShowImage(holder_, *picture);
  } else {
    uint32_t ground = background_colors[index];
    if (selected_only && ground != 0) ground = (ground & ~kAlphaMask) | kSelectedAlpha;
    if (look == StateSlot::kNormal) holder_->SetImageVisible(false);
    SetBackground(own, ground, look == StateSlot::kNormal);
  }
  CLayer* text_layer = text_->GetLayer();
  const uint32_t color = selected_only ? selected_text_color : text_colors[index];
  if (color != 0 && text_layer->GetForegroundColor() != color) text_layer->SetForegroundColor(color);
  if (look == StateSlot::kHovered || look == StateSlot::kNormal) {
    SetBackground(text_layer, text_ground_, true);
  } else if (look != StateSlot::kDisabled) {
    SetBackground(text_layer, focused_text_ground_, false);
  }
  if (!selected_only && holder_->GetAlpha() != holder_alpha_) holder_->SetAlpha(holder_alpha_);
  if (layout_ == ItemIconLayout::kTextOnly || static_cast<int32_t>(layout_) > 3) return;
  const PackImageRef& icon = icons[static_cast<size_t>(IconOf(look))];
  if (icon.id != 0) ShowImage(icon_, {icon.pack, icon.id});
}

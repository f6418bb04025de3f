// The looks of the value button: per state a frame picture or a fill, the
// frame's alpha, the text's colour and ground, the icon and the marker.
#include "gui/layer.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/state_images.h"
#include "gui/widgets/controls/value_button.h"

namespace {

constexpr uint32_t kSelectedFillAlpha = 0x14000000;
constexpr uint32_t kAlphaMask = 0xFF000000;
constexpr uint8_t kSelectedFrameAlpha = 100;

IconSlot IconOf(StateSlot look) {
  switch (look) {
    case StateSlot::kFocused:
      return IconSlot::kFocused;
    case StateSlot::kHovered:
    case StateSlot::kHoverFocus:
      return IconSlot::kHovered;
    case StateSlot::kDisabled:
      return IconSlot::kDisabled;
    case StateSlot::kNormal:
      break;
  }
  return IconSlot::kNormal;
}

void SetForegroundIfDifferent(CLayer* layer, uint32_t color) {
  if (color != 0 && layer->GetForegroundColor() != color) layer->SetForegroundColor(color);
}

}  // namespace

void CValueButton::UpdateStateColors() {
  if (GetState() == WidgetState::kDisabled) {
    ApplyLook(StateSlot::kDisabled, false);
  } else if (hovered != 0 && focused != 0) {
    ApplyLook(StateSlot::kHoverFocus, false);
  } else if (hovered != 0) {
    ApplyLook(StateSlot::kHovered, false);
  } else if (focused != 0 || selected != 0) {
    ApplyLook(StateSlot::kFocused, focused == 0);
  } else {
    ApplyLook(StateSlot::kNormal, false);
  }
}

// A selected button that is not focused wears the focused look, faintly.
void CValueButton::ApplyLook(StateSlot look, bool selected_only) {
  const auto index = static_cast<size_t>(look);
  CLayer* own = GetLayer();
  const std::optional<ImageChoice> picture = look == StateSlot::kDisabled ? std::nullopt : StateImage(*this, look);
  if (picture) {
    ShowImage(frame_, *picture);
  } else {
    uint32_t fill = background_colors[index];
    if (selected_only && fill != 0) fill = (fill & ~kAlphaMask) | kSelectedFillAlpha;
    if (fill != 0 && own->GetBackgroundColor() != fill) own->SetBackgroundColor(fill);
    if (look == StateSlot::kNormal) frame_->SetImageVisible(false);
  }
  frame_->SetAlpha(selected_only ? kSelectedFrameAlpha : static_cast<uint8_t>(frame_alpha_));
  CLayer* text_layer = text_->GetLayer();
  SetForegroundIfDifferent(text_layer, text_colors[index]);
  if (look != StateSlot::kDisabled) {
    const bool focused_ground = look == StateSlot::kFocused || look == StateSlot::kHoverFocus;
    const uint32_t ground = focused_ground ? focused_text_ground_ : normal_text_ground_;
    const bool always = look == StateSlot::kHovered;
    if ((ground != 0 || always) && text_layer->GetBackgroundColor() != ground) text_layer->SetBackgroundColor(ground);
  }
  if (layout_ != ValueButtonLayout::kTextOnly) {
    const PackImageRef& icon = icons[static_cast<size_t>(IconOf(look))];
    if (icon.id != 0) ShowImage(icon_, {icon.pack, icon.id});
  }
  ShowMarker(look);
}

void CValueButton::ShowMarker(StateSlot look) {
  if (look == StateSlot::kDisabled) return;
  if (look != StateSlot::kHovered && look != StateSlot::kHoverFocus) {
    marker_->SetImageVisible(false);
    return;
  }
  if (!marker_shown_) return;
  const EFI_GUID& pack = icons[static_cast<size_t>(IconSlot::kHovered)].pack;
  ShowImage(marker_, {pack, hot_ ? hot_marker_id_ : marker_id_});
}

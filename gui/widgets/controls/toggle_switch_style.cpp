// The toggle switch's picture and label colour for its value and look.
#include <cstring>

#include "gui/layer.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/toggle_switch.h"

ImageChoice CToggleSwitch::FileChoice(uint32_t on, uint32_t off) const {
  ImageChoice choice;
  std::memcpy(&choice.source, File(value_ != 0 ? on : off), sizeof(choice.source));  // copies hold a GUID
  return choice;
}

ImageChoice CToggleSwitch::PackChoice(uint32_t pack_on, uint32_t pack_off, uint32_t id_on, uint32_t id_off) const {
  const bool on = value_ != 0;
  return {Pack(on ? pack_on : pack_off), Id(on ? id_on : id_off)};
}

std::optional<ImageChoice> CToggleSwitch::ChoosePicture() {
  const bool on = value_ != 0;
  if (GetState() == WidgetState::kDisabled || dimmed != 0) {
    if (has_disabled_image == 0) return std::nullopt;
    if (File(503) != nullptr && File(504) != nullptr) return FileChoice(503, 504);
    return PackChoice(541, 542, 551, 552);
  }
  if (hovered != 0 && focused != 0) {
    if (File(509) != nullptr && File(510) != nullptr) return FileChoice(509, 510);
    if (Id(553) != 0 && Id(554) != 0) return PackChoice(545, 546, 553, 554);
    return std::nullopt;
  }
  if (hovered != 0) {
    if (has_hovered_image == 0) return std::nullopt;
    if (File(505) != nullptr && File(506) != nullptr) return FileChoice(505, 506);
    return PackChoice(543, 544, 555, 556);
  }
  if (focused != 0) {
    if (File(507) != nullptr && File(508) != nullptr) return FileChoice(507, 508);
    return PackChoice(547, 548, 557, 558);
  }
  if (on && File(501) != nullptr) return FileChoice(501, 501);
  if (File(502) != nullptr) return FileChoice(502, 502);
  return PackChoice(539, 540, 549, 550);
}

// The frame follows the look as every widget's does: a style that fills
// the focused control shows the switch's focus as well as its labels.
void CToggleSwitch::UpdateStateColors() {
  CWidget::UpdateStateColors();
  StateSlot look = StateSlot::kNormal;
  if (GetState() == WidgetState::kDisabled || dimmed != 0) {
    look = StateSlot::kDisabled;
  } else if (hovered != 0) {
    look = focused != 0 ? StateSlot::kHoverFocus : StateSlot::kHovered;
    if (focused != 0) picture_->SetImageVisible(true);
  } else if (focused != 0) {
    look = StateSlot::kFocused;
  }
  if (const std::optional<ImageChoice> picture = ChoosePicture()) ShowImage(picture_, *picture);
  SetLabelColor(text_colors[static_cast<size_t>(look)]);
  PlaceValueMark();
}

void CToggleSwitch::SetLabelColor(uint32_t color) {
  if (color == 0) return;
  for (CTextElement* label : {first_, second_}) {
    if (label->GetLayer()->GetForegroundColor() != color) label->GetLayer()->SetForegroundColor(color);
  }
}

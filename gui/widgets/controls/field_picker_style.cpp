// The picker's properties, geometry and colours.
#include <cstring>

#include "gui/containers/size_watchers.h"
#include "gui/containers/stack_layout.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/field_picker.h"
#include "gui/widgets/controls/item_button.h"

namespace {

enum class Look : uint8_t { kNormal, kHover, kFocus };

enum class PickerProperty : uint32_t {
  kDisplayX = 333,
  kDisplayRightInset = 334,
  kFieldWidth = 527,
  kFieldHeight = 528,
};

// A picture file (a firmware-volume file GUID) for a group of buttons.
struct FileTarget {
  uint32_t id;
  PickerButton button;
  Look look;
};

constexpr FileTarget kFileTargets[] = {
    {519, PickerButton::kUp, Look::kNormal},    {521, PickerButton::kUp, Look::kHover},
    {522, PickerButton::kUp, Look::kFocus},     {523, PickerButton::kDown, Look::kNormal},
    {525, PickerButton::kDown, Look::kHover},   {526, PickerButton::kDown, Look::kFocus},
    {529, PickerButton::kSet, Look::kNormal},   {531, PickerButton::kSet, Look::kHover},
    {532, PickerButton::kSet, Look::kFocus},    {533, PickerButton::kCancel, Look::kNormal},
    {535, PickerButton::kCancel, Look::kHover}, {536, PickerButton::kCancel, Look::kFocus},
};

// A pack picture: the GUID and the image id come in two properties, in
// either order; the slots are in the order of this table.
struct PackTarget {
  uint32_t source_id;
  uint32_t image_id;
  PickerButton button;
  Look look;
};

constexpr PackTarget kPackTargets[] = {
    {565, 582, PickerButton::kUp, Look::kNormal},    {567, 584, PickerButton::kUp, Look::kHover},
    {568, 585, PickerButton::kUp, Look::kFocus},     {569, 586, PickerButton::kDown, Look::kNormal},
    {571, 588, PickerButton::kDown, Look::kHover},   {573, 589, PickerButton::kDown, Look::kFocus},
    {574, 590, PickerButton::kSet, Look::kNormal},   {576, 592, PickerButton::kSet, Look::kHover},
    {577, 593, PickerButton::kSet, Look::kFocus},    {578, 594, PickerButton::kCancel, Look::kNormal},
    {580, 596, PickerButton::kCancel, Look::kHover}, {581, 597, PickerButton::kCancel, Look::kFocus},
};

void SetLook(CItemButton* button, Look look, UINTN size, const void* data, uint16_t id) {
  switch (look) {
    case Look::kNormal:
      SetNormalImage(*button, size, data, id);
      break;
    case Look::kHover:
      SetHoverImage(*button, size, data, id);
      break;
    case Look::kFocus:
      SetFocusImage(*button, size, data, id);
      break;
  }
  button->UpdateStateColors();
}

constexpr size_t LayoutSlot(StylePropertyId id) {
  return static_cast<size_t>(id) - static_cast<size_t>(StylePropertyId::kLayoutDirection);
}

}  // namespace

std::span<CItemButton* const> CFieldPicker::ButtonsOf(PickerButton group) const {
  switch (group) {
    case PickerButton::kUp:
      return up_;
    case PickerButton::kDown:
      return down_;
    case PickerButton::kSet:
      return {&set_, 1};
    case PickerButton::kCancel:
      break;
  }
  return {&cancel_, 1};
}

void CFieldPicker::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) ApplyOwnProperty(*node);
  ApplyAfterProperties();
}

void CFieldPicker::ApplyOwnProperty(const StylePropertyList& node) {
  for (const FileTarget& target : kFileTargets) {
    if (node.id != target.id) continue;
    for (CItemButton* button : ButtonsOf(target.button)) SetLook(button, target.look, node.size, node.value, 0);
    return;
  }
  for (size_t slot = 0; slot < std::size(kPackTargets); ++slot) {
    const PackTarget& target = kPackTargets[slot];
    if (node.id == target.source_id) {
      std::memcpy(&pack_sources_[slot], node.value, std::min<size_t>(node.Bytes().size(), sizeof(EFI_GUID)));
    } else if (node.id == target.image_id) {
      const std::optional<uint32_t> number = ReadPropertyNumber(node);
      if (!number) return;
      pack_ids_[slot] = static_cast<uint16_t>(*number);
    } else {
      continue;
    }
    if (pack_ids_[slot] != 0) {
      for (CItemButton* button : ButtonsOf(target.button)) {
        SetLook(button, target.look, sizeof(EFI_GUID), &pack_sources_[slot], pack_ids_[slot]);
      }
    }
    return;
  }
  ApplyNumberProperty(node);
}

void CFieldPicker::ApplyNumberProperty(const StylePropertyList& node) {
  const std::optional<uint32_t> number = ReadPropertyNumber(node);
  if (!number) {
    if (node.id == static_cast<uint32_t>(StylePropertyId::kFontFile)) {
      for (CItemButton* button : {set_, cancel_}) button->Text()->font_reference = font_file.Get();
    }
    return;
  }
  const auto value = static_cast<int32_t>(*number);
  switch (static_cast<StylePropertyId>(node.id)) {
    case StylePropertyId::kTextColor:
    case StylePropertyId::kFocusedTextColor:
    case StylePropertyId::kDisabledTextColor:
    case StylePropertyId::kHoveredTextColor:
      for (CItemButton* button : {set_, cancel_}) button->text_colors = text_colors;
      return;
    case StylePropertyId::kBackgroundColor:
      for (CItemButton* button : {set_, cancel_}) button->background_colors[0] = *number;
      return;
    case StylePropertyId::kFontSize:
      for (CItemButton* button : {set_, cancel_}) button->Text()->font_size = value;
      return;
    case StylePropertyId::kTextAlign:
      display_->horizontal_alignment = static_cast<TextAlign>(value);
      return;
    default:
      break;
  }
  switch (static_cast<PickerProperty>(node.id)) {
    case PickerProperty::kDisplayX:
      display_->GetLayer()->SetX(value);
      break;
    case PickerProperty::kDisplayRightInset:
      display_->width_reduction = value;
      break;
    case PickerProperty::kFieldWidth:
      for (CTextElement* field : fields_) field->GetLayer()->SetWidth(value);
      for (int i = 0; i < kPickerFields; ++i) {
        up_[i]->GetLayer()->SetWidth(value);
        down_[i]->GetLayer()->SetWidth(value);
      }
      break;
    case PickerProperty::kFieldHeight:
      for (CTextElement* field : fields_) field->GetLayer()->SetHeight(value);
      for (int i = 0; i < kPickerFields; ++i) {
        up_[i]->GetLayer()->SetHeight(value / 2);
        down_[i]->GetLayer()->SetHeight(value / 2);
      }
      break;
  }
}

void CFieldPicker::ApplyAfterProperties() {
  CLayer* display = display_->GetLayer();
  display_->font_reference = font_file.Get();
  if (font_size != 0) display_->font_size = font_size;  // the style table scaled it already
  if (const uint32_t ground = background_colors[0]; ground != 0) {
    display->SetBackgroundColor(ground);
    for (CTextElement* field : fields_) field->GetLayer()->SetBackgroundColor(ground);
  }
  display->SetWidth(GetLayer()->GetWidth());
  stack_->left_margin = ScaleX(layout_values[LayoutSlot(StylePropertyId::kLayoutValue1)]);
  stack_->top_margin = ScaleY(layout_values[LayoutSlot(StylePropertyId::kLayoutValue2)]);
  stack_->horizontal_gap = ScaleX(layout_values[LayoutSlot(StylePropertyId::kLayoutValue3)]);
  stack_->vertical_gap = ScaleY(layout_values[LayoutSlot(StylePropertyId::kLayoutValue4)]);
  popup_->Relayout();
  if (GetLayer()->auto_height) {
    popup_->auto_height = true;
    if (!watching_popup_) WatchRelayout<CHeightWatcher>(popup_, this);
    watching_popup_ = true;
  } else {
    GetContentLayer()->SetHeight(GetLayer()->GetHeight());
    popup_->SetHeight(GetLayer()->GetHeight());
  }
}

void CFieldPicker::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  if (popup_ == nullptr) return;
  if (display_->GetLayer()->auto_width) return;
  display_->GetLayer()->SetWidth(GetContentLayer()->GetWidth());
  popup_->SetWidth(GetContentLayer()->GetWidth());
}

void CFieldPicker::OnHeightChanged() {
  if (popup_ == nullptr) return CWidgetBase::OnHeightChanged();
  CLayer* content = GetContentLayer();
  if (open_ && popup_->auto_height) {
    if (stack_->content_height == layout_height_) return;
    layout_height_ = stack_->content_height;
    const int32_t height = layout_height_ < 0 ? 0 : layout_height_;
    content->SetHeight(height);
    popup_->SetHeight(height);
    return;
  }
  content->SetHeight(GetLayer()->GetHeight() - 2 * content_offset_y);
  if (open_) {
    display_->GetLayer()->SetHeight(content->GetHeight());
    popup_->SetHeight(content->GetHeight());
  } else if (!display_->GetLayer()->auto_height) {
    display_->GetLayer()->SetHeight(content->GetHeight());
  }
}

// The element lets go of the old text before it is freed; a value without
// a text shows none.
void CFieldPicker::SetValue(PoolPtr<uint8_t> value, UINTN size) {
  const bool given = value.Get() != nullptr;
  value_size_ = given ? size : 0;
  CWidget::SetValue(std::move(value), size);
  if (given) {
    display_->SetText(nullptr);
    display_text_ = FormatValueText({Value(), value_size_}, ValueType(), DisplayFlag::kSignedDecimal);
    if (display_text_ && display_text_.Get()[0] != u'\0') display_->SetText(display_text_.Get());
  }
  CLayer* own = GetLayer();
  CLayer* display = display_->GetLayer();
  const bool shown = display_->Length() != 0;
  if (display->auto_height) own->SetHeight(shown ? display->GetHeight() + 2 * content_offset_y : 0);
  if (display->auto_width) own->SetWidth(shown ? display->GetWidth() + 2 * content_offset_x : 0);
}

void CFieldPicker::SetState(WidgetState state) {
  CWidget::SetState(state);
  if (state == WidgetState::kHidden) {
    GetLayer()->SetVisible(false);
  } else {
    GetLayer()->SetVisible(true);
    UpdateStateColors();
  }
}

// Only the closed picker follows its state; the open popup has its own
// focus colours.
void CFieldPicker::UpdateStateColors() {
  if (open_) return;
  StateSlot looks[] = {StateSlot::kDisabled, StateSlot::kHovered, StateSlot::kFocused, StateSlot::kNormal};
  const bool applies[] = {GetState() == WidgetState::kDisabled, hovered != 0, focused != 0, true};
  uint32_t colour = 0;
  for (size_t i = 0; i < std::size(looks) && colour == 0; ++i) {
    if (applies[i]) colour = text_colors[static_cast<size_t>(looks[i])];
  }
  if (colour == 0) return;
  for (CTextElement* text : {display_, fields_[0], fields_[1], fields_[2]}) {
    if (text->GetLayer()->GetForegroundColor() != colour) text->GetLayer()->SetForegroundColor(colour);
  }
}

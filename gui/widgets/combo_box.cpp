/*
 * Builds the closed look of the widget and keeps it in step with style, value and state.
 * ApplyProperties offers the style nodes to the base and the parts, then lays the parts out and
 * saves the text colours that ShowNormal later restores. SetValue passes the buffer to the popup,
 * reads the index back from it, looks the option up in the popup's binding and picks the label's
 * text and colours. Colours are kept in one slot per state, and UpdateStateColors chooses the slot
 * that shows, so SetValue calls it last.
 */
#include "gui/widgets/combo_box.h"

#include <algorithm>
#include <cstring>

#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/item_button.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/option_markup.h"

namespace {

using Id = StylePropertyId;

constexpr uint32_t kComboBorder = 0xFFFFFFFF;
constexpr size_t Slot(StateSlot slot) { return static_cast<size_t>(slot); }
// The order ties each slot to its index in saved_text_colors_, so saving and restoring must both
// go through this array. The combined hover and focus slot is not saved.
constexpr StateSlot kSavedSlots[] = {StateSlot::kNormal, StateSlot::kFocused, StateSlot::kDisabled,
                                     StateSlot::kHovered};

// The binding is cast only after its kind is checked, since the pointer itself does not tell what
// it points to. A result that is not null has an option array, though a single option's text may
// still be null.
const OptionListBinding* Options(const CListBox& popup) {
  if (popup.Binding() == nullptr || popup.GetBindingKind() != BindingKind::kOptionList) return nullptr;
  const auto* options = static_cast<const OptionListBinding*>(popup.Binding());
  return options->options != nullptr ? options : nullptr;
}

std::span<const uint8_t> TextBytes(const CHAR16* text) {
  const std::u16string_view view = OptionTextView(text);
  // The size is in bytes and takes in the terminator: a text of 4 units gives 10 bytes. The text
  // must therefore be terminated.
  return {reinterpret_cast<const uint8_t*>(text), (view.size() + 1) * sizeof(CHAR16)};
}

PoolPtr<CHAR16> CopyText(std::u16string_view text) {
  // The extra zeroed unit is the terminator, as the view's length does not count one. A failed
  // allocation returns null to the caller.
  auto copy = AllocateZeroed<CHAR16>(text.size() + 1);
  if (copy) std::memcpy(copy.Get(), text.data(), text.size() * sizeof(CHAR16));
  return copy;
}

}  // namespace

// The label and the button live in the content layer, but the popup hangs on the widget's own
// layer, so its position is counted from the widget itself. It starts hidden, with no height, and
// takes neither focus nor pointer until it is opened.
CComboBox::CComboBox(CLayer* parent)
    : CWidget(parent),
      label_(new CTextElement(GetContentLayer())),
      button_(new CItemButton(GetContentLayer())),
      popup_(new CListBox(GetLayer())) {
  label_->Release();  // each part's layer keeps it
  button_->Release();
  popup_->Release();
  GetContentLayer()->clip_children = false;
  border_color = kComboBorder;
  CLayer* own = GetLayer();
  own->draw_fill = own->draw_border = own->draw_outline = true;
  label_->font_size = ScaleY(kComboLabelFontSize);
  label_->horizontal_alignment = TextAlign::kCentre;
  label_->multi_line = 0;
  label_->break_at_words = 0;
  CLayer* label = label_->GetLayer();
  label->auto_height = true;
  label->SetWidth(kComboLabelWidth);
  label->SetForegroundColor(kComboLabelColor);
  // The button reports to the combo box, whether or not it takes the focus.
  button_->SetCallbackContext(reinterpret_cast<ItemDescriptor*>(this));
  button_->SetCallback(OnButtonEvent);
  button_->notify_unfocusable = 1;
  // The context is only a carrier for this pointer: the handlers cast it back to CComboBox, so it
  // must not be read as an ItemDescriptor.
  popup_->SetCallbackContext(reinterpret_cast<ItemDescriptor*>(this));
  popup_->SetCallback(OnListEvent);
  CLayer* list = popup_->GetLayer();
  list->SendToBack();
  list->SetVisible(false);
  list->focusable = false;
  list->accepts_pointer = false;
  list->SetHeight(0);
}

// The binding and the value are the popup's; only the text is ours.
CComboBox::~CComboBox() = default;

CWidget* NewComboBox(CLayer* parent) { return new CComboBox(parent); }

CLayer* CComboBox::GetChildLayer() { return label_->GetLayer(); }

// Both sides need the type: SetValue here decides by it how to read the value, and the popup holds
// that value.
void CComboBox::SetValueType(WidgetValueType type) {
  CWidget::SetValueType(type);
  popup_->SetValueType(type);
}

void CComboBox::SetBindingKind(BindingKind kind) {
  CWidget::SetBindingKind(kind);
  popup_->SetBindingKind(kind);
}

// Options reads the binding from the popup, so binding and kind must be set before SetValue;
// otherwise SetValue finds no options and leaves the label as it was.
void CComboBox::SetBinding(QuestionBindingRecord* binding) { popup_->SetBinding(binding); }

bool CComboBox::ApplyOwnProperty(const StylePropertyList& node) {
  const std::optional<uint32_t> number = ReadPropertyNumber(node);
  // A node without a number counts as 0 in the numeric cases below, while the default case turns
  // it away.
  const uint32_t value = number.value_or(0);
  const auto bytes = node.Bytes();
  switch (node.id) {
    case static_cast<uint32_t>(Id::kFontFile):
      // This font is for the popup's rows; the label takes the widget's own font_file in
      // PlaceParts.
      SetFontReference(*popup_, bytes.size(), bytes.data());
      return true;
    case static_cast<uint32_t>(Id::kFontSize):
      popup_->font_size = static_cast<int32_t>(value);
      return true;
    case static_cast<uint32_t>(Id::kTextAlign):
      label_->horizontal_alignment = static_cast<TextAlign>(value & 0xFF);
      label_->GetLayer()->Invalidate();
      return true;
    case static_cast<uint32_t>(Id::kNormalImageFile):
      SetNormalImage(*button_, bytes.size(), bytes.data(), 0);
      return true;
    case static_cast<uint32_t>(Id::kDisabledTextColor):
      popup_->text_colors[Slot(StateSlot::kDisabled)] = value;
      return true;
    case static_cast<uint32_t>(Id::kFocusedImageFile):
      SetFocusImage(*button_, bytes.size(), bytes.data(), 0);
      return true;
    case static_cast<uint32_t>(Id::kHoveredImageFile):
      SetHoverImage(*button_, bytes.size(), bytes.data(), 0);
      return true;
    case static_cast<uint32_t>(ComboBoxProperty::kLabelX):
      label_->GetLayer()->SetX(static_cast<int32_t>(value));
      return true;
    case static_cast<uint32_t>(ComboBoxProperty::kLabelRightReserve):
      label_right_reserve_ = static_cast<int32_t>(value);
      return true;
    case static_cast<uint32_t>(Id::kFocusable):
      // The property can only switch focus on: a 0 leaves the button and the popup as they are.
      if (value != 0) button_->GetLayer()->focusable = popup_->GetLayer()->focusable = true;
      return true;
    case static_cast<uint32_t>(ComboBoxProperty::kKeepPopupInside):
      keep_popup_inside_ = static_cast<uint8_t>(value);
      return true;
    case static_cast<uint32_t>(ComboBoxProperty::kDropButtonHeight):
      button_->GetLayer()->SetHeight(static_cast<int32_t>(value));
      return true;
    case static_cast<uint32_t>(ComboBoxProperty::kDropButtonWidth):
      button_->GetLayer()->SetWidth(static_cast<int32_t>(value));
      return true;
    default:
      return number && popup_->ApplyListColour(node.id, value);
  }
}

void CComboBox::ApplyProperties(const StylePropertyList* list) {
  // The base goes first and the layout last, because PlaceParts reads the fonts, colours and sizes
  // that the nodes have set. Every node is offered to ApplyOwnProperty too, whether or not the
  // base has used it.
  CWidget::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) {
    static_cast<void>(ApplyOwnProperty(*node));
  }
  PlaceParts();
}

int32_t CComboBox::PopupGap() const { return static_cast<int32_t>(VerticalScreenScale * 2.0F); }

void CComboBox::PlaceParts() {
  CLayer* label = label_->GetLayer();
  if (font_file.Get() != nullptr) label_->font_reference = font_file.Get();
  if (font_size != 0) label_->font_size = font_size;  // already scaled by the style table
  label->Invalidate();
  const uint32_t ground = background_colors[Slot(StateSlot::kNormal)];
  if (ground != 0) label->SetBackgroundColor(ground);
  CLayer* own = GetLayer();
  CLayer* button = button_->GetLayer();
  // For a width of 400, a margin of 4 and a button of 30, the label gets 400 - 24 - 30 = 346 and
  // the button starts at 400 - 12 - 30 = 358.
  label->SetWidth(own->GetWidth() - 6 * own->horizontal_margin - button->GetWidth());
  button->SetX(own->GetWidth() - 3 * own->horizontal_margin - button->GetWidth());
  // Taking off one margin centres the button in the content layer: height 40, margin 2 and button
  // 20 give 10 - 2 = 8, the same as (36 - 20) / 2.
  button->SetY((own->GetHeight() - button->GetHeight()) / 2 - own->vertical_margin);
  CLayer* list = popup_->GetLayer();
  list->SetX(0);
  list->SetY(own->GetHeight() + PopupGap());
  list->SetWidth(own->GetWidth());
  const OptionListBinding* options = Options(*popup_);
  // The popup is as tall as its options up to ten rows, each as high as the label: 14 options at
  // 24 pixels give 240. Without options the height is 0.
  const int32_t rows = options != nullptr ? std::min<int32_t>(options->count, kComboPopupRows) : 0;
  list->SetHeight(rows * label->GetHeight());
  // Copied here because a status value overwrites the live colours.
  for (size_t i = 0; i < saved_text_colors_.size(); ++i) saved_text_colors_[i] = text_colors[Slot(kSavedSlots[i])];
}

// The label borrows the shown text: it gets the new one, or the empty text,
// before the old one goes.
void CComboBox::ShowText(PoolPtr<CHAR16> text) {
  label_->SetText(text.Get());
  display_ = std::move(text);
}

void CComboBox::ShowStatus(const StatusTag& tag) {
  status_mode_ = 1;
  ShowText(CopyText(tag.text));
  for (const StateSlot slot : {StateSlot::kNormal, StateSlot::kHovered, StateSlot::kFocused}) {
    text_colors[Slot(slot)] = tag.color;
  }
  CLayer* own = GetLayer();
  // A status shows as bare text, without frame or button. SetState applies the same rule again,
  // since a change of state would otherwise bring them back.
  own->draw_outline = own->draw_border = false;
  own->Invalidate();
  button_->GetLayer()->SetVisible(false);
}

void CComboBox::ShowNormal() {
  status_mode_ = 0;
  for (size_t i = 0; i < saved_text_colors_.size(); ++i) text_colors[Slot(kSavedSlots[i])] = saved_text_colors_[i];
  CLayer* own = GetLayer();
  own->draw_outline = own->draw_border = true;
  own->Invalidate();
  button_->GetLayer()->SetVisible(true);
}

void CComboBox::ShowMarkup(const CHAR16* option_text) {
  const std::optional<ColourMarkup> markup = ParseColourMarkup(OptionTextView(option_text));
  // Without markup, or with markup around nothing, the text that SetValue has just formatted stays
  // on the label.
  if (!markup || markup->text.empty()) return;
  ShowText(CopyText(markup->text));
  for (const StateSlot slot : {StateSlot::kNormal, StateSlot::kFocused, StateSlot::kHovered, StateSlot::kHoverFocus}) {
    text_colors[Slot(slot)] = markup->text_color;
  }
  // The plain hover slot is absent here: it takes the markup's text colour but keeps its own fill.
  for (const StateSlot slot : {StateSlot::kNormal, StateSlot::kFocused, StateSlot::kHoverFocus}) {
    fill_colors[Slot(slot)] = markup->background_color;
  }
}

void CComboBox::SetValue(PoolPtr<uint8_t> value, UINTN size) {
  // The popup takes the buffer over, so the index has to be read from there and not from the moved
  // pointer.
  popup_->SetValue(std::move(value), size);
  int16_t index = 0;
  // A one-of value is a 16-bit index, so the bytes 02 00 choose option 2. Other types, and buffers
  // that are missing or too short, use option 0.
  if (ValueType() == WidgetValueType::kOneOf && popup_->Value() != nullptr && size >= sizeof(index)) {
    std::memcpy(&index, popup_->Value(), sizeof(index));
  }
  const OptionListBinding* options = Options(*popup_);
  // A negative index, one past the end or an option without text leaves label and colours
  // unchanged.
  if (options == nullptr || index < 0 || index >= options->count || options->options[index].text == nullptr) return;
  const CHAR16* option_text = options->options[index].text;
  // A text on the binding itself takes the place of the option's text on the label.
  const CHAR16* source = options->text != nullptr ? options->text : option_text;
  ShowText(FormatValueText(TextBytes(source), ValueType(), DisplayFlag::kSignedDecimal));
  if (display_.Get() == nullptr) return;
  // The count is tested before the third option is touched. Lists of exactly three options are
  // checked for a status tag and never for colour markup; all other values go to ShowMarkup with
  // the option's own text, even when the label's text came from the binding.
  if (ValueType() == WidgetValueType::kOneOf && options->count == 3) {
    const std::optional<StatusTag> tag = ParseStatusTag(OptionTextView(options->options[2].text));
    if (tag && tag->kind == StatusTagKind::kStatus) {
      ShowStatus(*tag);
    } else {
      ShowNormal();
    }
  } else {
    ShowMarkup(option_text);
  }
  UpdateStateColors();
}

void CComboBox::SetState(WidgetState state) {
  CWidget::SetState(state);
  CLayer* own = GetLayer();
  CLayer* list = popup_->GetLayer();
  const bool shown = state != WidgetState::kHidden;
  own->SetVisible(shown);
  label_->GetLayer()->SetVisible(shown);
  button_->GetLayer()->SetVisible(shown);
  if (!shown) {
    list->SetVisible(false);
    list->SendToBack();
    list->focusable = false;
    own->Invalidate();
    return;
  }
  // This raises the list without showing it; making it visible is left to OpenPopup.
  list->BringToFront();
  list->focusable = true;
  UpdateStateColors();
  // The button's layer was made visible above for every shown state, so status mode has to hide it
  // again here.
  if (status_mode_ != 0) {
    own->draw_outline = own->draw_border = false;
    button_->SetState(WidgetState::kHidden);
  } else {
    button_->SetState(state);
    own->draw_outline = own->draw_border = true;
  }
  own->Invalidate();
}

// Disabled wins over hover and hover over focus, but a state counts only if its text colour is not
// 0. A hovered and focused widget without a hover-focus colour looks hovered; without a hover
// colour either, it looks focused.
void CComboBox::UpdateStateColors() {
  StateSlot look = StateSlot::kNormal;
  const auto has_text = [this](StateSlot slot) { return text_colors[Slot(slot)] != 0; };
  if (GetState() == WidgetState::kDisabled && has_text(StateSlot::kDisabled)) {
    look = StateSlot::kDisabled;
  } else if (hovered != 0 && has_text(StateSlot::kHovered)) {
    look = focused != 0 && has_text(StateSlot::kHoverFocus) ? StateSlot::kHoverFocus : StateSlot::kHovered;
  } else if (focused != 0 && has_text(StateSlot::kFocused)) {
    look = StateSlot::kFocused;
  }
  const size_t slot = Slot(look);
  if (text_colors[slot] != 0) label_->GetLayer()->SetForegroundColor(text_colors[slot]);
  // Border and fill come from the chosen slot even when they are 0 there; only the text colour
  // keeps its last value.
  border_color = border_colors[slot];
  const uint32_t fill = fill_colors[slot];
  const bool repaint = fill != 0 && fill != fill_color;
  fill_color = fill;
  if (repaint) GetLayer()->Invalidate();
}

void CComboBox::OnWidthChanged() {
  CLayer* own = GetLayer();
  GetContentLayer()->SetWidth(own->GetWidth() - 2 * own->horizontal_margin);
  CLayer* label = label_->GetLayer();
  // This is the full content width; PlaceParts later sets a narrower one that leaves room for the
  // button.
  if (!label->auto_width) label->SetWidth(GetContentLayer()->GetWidth());
}

void CComboBox::OnHeightChanged() {
  CLayer* own = GetLayer();
  GetContentLayer()->SetHeight(own->GetHeight() - 2 * own->vertical_margin);
  CLayer* label = label_->GetLayer();
  // The constructor turns auto_height on, so the label keeps its own height unless that flag is
  // cleared.
  if (!label->auto_height) label->SetHeight(GetContentLayer()->GetHeight());
}

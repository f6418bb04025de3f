#include "gui/widgets/controls/text_label.h"

#include "boot/post_keys.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/widget_action.h"

namespace {

constexpr int32_t kTextFontSize = 20;
constexpr int32_t kTextWidth = 300;
constexpr uint32_t kTextColor = 0xFF404040;
constexpr uint32_t kRowTextColor = 0xFFFFFFFF;
constexpr int32_t kRowRightInset = 10;
constexpr uint32_t kTextAlignProperty = 312;
constexpr uint32_t kTextVerticalAlignProperty = 328;
constexpr uint32_t kMinimumHeightProperty = 402;

}  // namespace

CTextLabel::CTextLabel(CLayer* parent) : CWidget(parent), text_(new CTextElement(GetContentLayer())) {
  text_->Release();  // its layer keeps it
  text_->font_size = ScaleY(kTextFontSize);
  text_->vertical_alignment = TextAlign::kStart;
  CLayer* layer = text_->GetLayer();
  layer->auto_height = true;
  layer->SetWidth(kTextWidth);
  layer->SetForegroundColor(kTextColor);
}

CLayer* CTextLabel::GetChildLayer() { return text_->GetLayer(); }

void CTextLabel::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  CLayer* layer = text_->GetLayer();
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) {
    const std::optional<uint32_t> number = ReadPropertyNumber(*node);
    if (!number.has_value()) continue;
    if (node->id == kTextAlignProperty) {
      text_->horizontal_alignment = static_cast<TextAlign>(*number & 0xFF);
      layer->Invalidate();
    } else if (node->id == kTextVerticalAlignProperty) {
      text_->vertical_alignment = static_cast<TextAlign>(*number & 0xFF);
      layer->Invalidate();
    } else if (node->id == kMinimumHeightProperty) {
      minimum_height_ = static_cast<uint16_t>(*number);
    }
  }
  if (font_size != 0) {
    text_->font_size = font_size;  // already scaled by the style table
    layer->Invalidate();
  }
  if (font_file.Get() != nullptr) text_->font_reference = font_file.Get();
  uint32_t& normal = background_colors[static_cast<size_t>(StateSlot::kNormal)];
  if (normal != 0) {
    layer->SetBackgroundColor(normal);
  } else {
    normal = GetLayer()->GetBackgroundColor();
  }
  layer->auto_height = GetLayer()->auto_height;
  layer->auto_width = GetLayer()->auto_width;
  if (!layer->auto_height) minimum_height_ = static_cast<uint16_t>(GetLayer()->GetHeight());
}

// The element borrows the shown text: it gets the new one, or the empty
// text, before the old one goes.
void CTextLabel::SetValue(PoolPtr<uint8_t> value, UINTN size) {
  const bool given = value.Get() != nullptr;
  PoolPtr<CHAR16> text;
  if (given) text = FormatValueText({value.Get(), size}, ValueType(), DisplayFlag::kSignedDecimal);
  CWidget::SetValue(std::move(value), size);
  if (!given) return;
  int16_t length = 0;
  while (text.Get() != nullptr && text.Get()[length] != u'\0') ++length;
  const bool empty = length == 0;
  CLayer* layer = text_->GetLayer();
  if (!empty) {
    if (minimum_height_ != 0) {
      if (!layer->auto_height) layer->SetHeight(minimum_height_);
      GetLayer()->SetHeight(minimum_height_);
    }
    text_->SetText(text.Get());
    length_ = length;
  } else {
    text_->SetText(nullptr);
  }
  shown_ = std::move(text);
  FitToText(empty);
}

void CTextLabel::FitToText(bool empty) {
  CLayer* own = GetLayer();
  const CLayer* layer = text_->GetLayer();
  if (layer->auto_height) {
    const int32_t height = layer->GetHeight();
    own->SetHeight(empty ? 0 : minimum_height_ < height ? height + 2 * content_offset_y : minimum_height_);
  }
  if (layer->auto_width) own->SetWidth(empty ? 0 : layer->GetWidth() + 2 * content_offset_x);
}

// The label's own click is reported whatever the context.
void CTextLabel::OnClick(int32_t, int32_t, int32_t, CLayer*) {
  if (Inert()) return;
  UpdateStateColors();
  if (GetCallback() == nullptr) return;
  const LayerRef hold(GetLayer());
  GetCallback()(GetCallbackContext(), WidgetNotifyCode::kTextLabelClicked, std::nullopt);
}

void CTextLabel::OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert() || hovered != 0) return;
  CWidget::OnPointerHover(x, y, buttons, hit);
  UpdateStateColors();
}

void CTextLabel::OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert()) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  hovered = 0;
  UpdateStateColors();
}

void CTextLabel::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateStateColors();
}

void CTextLabel::OnFocusOut() {
  CWidget::OnFocusOut();
  UpdateStateColors();
}

void CTextLabel::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  CLayer* layer = text_->GetLayer();
  if (!layer->auto_width) layer->SetWidth(GetContentLayer()->GetWidth());
}

void CTextLabel::OnHeightChanged() {
  CWidgetBase::OnHeightChanged();
  CLayer* layer = text_->GetLayer();
  if (!layer->auto_height) layer->SetHeight(GetContentLayer()->GetHeight());
}

void CTextLabel::SetState(WidgetState state) {
  CWidget::SetState(state);
  if (state == WidgetState::kHidden) {
    GetLayer()->SetVisible(false);
    return;
  }
  GetLayer()->SetVisible(true);
  UpdateStateColors();
}

void CTextLabel::UpdateStateColors() {
  StateSlot look = StateSlot::kNormal;
  if (GetState() == WidgetState::kDisabled) {
    look = StateSlot::kDisabled;
  } else if (hovered != 0 && focused != 0) {
    look = StateSlot::kHoverFocus;
  } else if (hovered != 0) {
    look = StateSlot::kHovered;
  } else if (focused != 0) {
    look = StateSlot::kFocused;
  }
  const auto index = static_cast<size_t>(look);
  CLayer* layer = text_->GetLayer();
  const uint32_t color = text_colors[index];
  if (color != 0 && layer->GetForegroundColor() != color) layer->SetForegroundColor(color);
  const uint32_t ground = background_colors[index];
  CLayer* own = GetLayer();
  if ((ground != 0 || look == StateSlot::kNormal) && own->GetBackgroundColor() != ground) {
    own->SetBackgroundColor(ground);
  }
}

CListItem::CListItem(CLayer* parent, int32_t width, ListItemKind kind) : CTextLabel(parent), kind_(kind) {
  CLayer* own = GetLayer();
  own->SetX(0);
  own->SetY(0);
  own->SetWidth(width);
  own->SetHeight(0);
  GetContentLayer()->horizontal_margin = 0;
  GetContentLayer()->vertical_margin = 0;
  Text()->break_at_words = 0;
  Text()->width_reduction = kRowRightInset;
  Text()->GetLayer()->SetForegroundColor(kRowTextColor);
  own->needs_repaint = false;
  own->accepts_pointer = true;
  own->focusable = true;
}

CListItem::~CListItem() {
  if (action_ != nullptr) action_->Release();
}

void CListItem::SetClickAction(CWidgetAction* action, int32_t argument) {
  if (action != nullptr) action->AddRef();
  if (action_ != nullptr) action_->Release();
  action_ = action;
  argument_ = argument;
}

void CListItem::OnClick(int32_t, int32_t, int32_t, CLayer*) { Activate(); }

void CListItem::OnFocusIn() {
  focused = 1;
  if (kind_ == ListItemKind::kItemRow) CWidget::OnFocusIn();
  UpdateStateColors();
}

bool CListItem::OnKey(uint32_t action) {
  if (kind_ != ListItemKind::kItemRow) return CTextLabel::OnKey(action);
  if (action == static_cast<uint32_t>(ControlActionCode::NextField)) return false;
  if (action != static_cast<uint32_t>(ControlActionCode::Select)) return CTextLabel::OnKey(action);
  Activate();
  return true;
}

// The action's holder may rebuild the page: the row and the action live
// until this returns.
void CListItem::Activate() {
  if (action_ == nullptr) return;
  const LayerRef hold(GetLayer());
  const ActionRef action(action_);
  action.get()->Invoke(argument_);
}

void CListItem::ApplyProperties(const StylePropertyList* list) {
  CTextLabel::ApplyProperties(list);
  CLayer* layer = Text()->GetLayer();
  layer->auto_height = true;
  if (const CLayer* parent = GetLayer()->GetParent()) layer->SetWidth(parent->GetWidth());
}

#include "gui/widgets/controls/item_button.h"

#include "boot/post_keys.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/state_images.h"
#include "gui/widgets/controls/widget_action.h"

namespace {

constexpr int32_t kTextFontSize = 20;
constexpr uint32_t kTextColor = 0xFF404040;
constexpr int32_t kIconEdge = 2;
constexpr int32_t kIconGap = 5;
constexpr int32_t kIconRoom = 9;
constexpr int32_t kTextRoom = 4;

enum class ItemButtonProperty : uint32_t {
  kTextAlign = 312,
  kTextVerticalAlign = 328,
  kAutoHeight = 330,
  kAutoSize = 332,
  kTextX = 333,
  kHolderAutoSize = 349,
  kIconSize = 350,
  kButtonWidth = 351,
  kIconLayout = 352,
  kActivateOnFocus = 392,
  kTextGround = 396,
  kFocusedTextGround = 397,
  kNotifyUnfocusable = 399,
  kHoverNotify = 401,
  kTextAutoHeight = 406,
};

class CItemButtonAction final : public CWidgetAction {
 public:
  using CWidgetAction::CWidgetAction;
  void Invoke(int32_t) override { static_cast<CItemButton*>(Owner())->Click(); }
};

}  // namespace

CItemButton::CItemButton(CLayer* parent)
    : CWidget(parent),
      icon_(new CLayer(GetContentLayer())),
      holder_(new CLayer(GetContentLayer())),
      action_(new CItemButtonAction(this)) {
  text_ = new CTextElement(holder_);
  text_->Release();  // its layer keeps it
  text_->font_size = ScaleY(kTextFontSize);
  text_->vertical_alignment = TextAlign::kCentre;
  CLayer* text_layer = text_->GetLayer();
  text_layer->SetForegroundColor(kTextColor);
  text_layer->auto_size = true;
  text_layer->auto_height = true;
  // The text fits its own height: centred, it sits in the middle of a
  // taller button (a style may still move it to the top or the bottom).
  text_layer->SetVerticalAlignment(Alignment::kCentre);
  GetLayer()->focusable = true;
  holder_alpha_ = holder_->GetAlpha();
}

// The text element dies with the own layer's subtree, before the text.
CItemButton::~CItemButton() { action_->Release(); }

void CItemButton::Click() {
  if (hover_notify != 0) Notify(WidgetNotifyCode::kPointerLeft, 1);
  ItemDescriptor* context = GetCallbackContext();
  if (GetCallback() == nullptr || context == nullptr || context == NoDescriptor()) return;
  if (!GetLayer()->focusable && notify_unfocusable == 0) return;
  GetCallback()(context, WidgetNotifyCode::kActivated, std::nullopt);
}

void CItemButton::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) ApplyProperty(*node);
  ApplyAfterProperties();
}

void CItemButton::ApplyProperty(const StylePropertyList& node) {
  const std::optional<uint32_t> number = ReadPropertyNumber(node);
  if (!number.has_value()) return;
  const auto value = static_cast<int32_t>(*number);
  CLayer* text_layer = text_->GetLayer();
  switch (static_cast<ItemButtonProperty>(node.id)) {
    case ItemButtonProperty::kTextAlign:
      text_layer->SetHorizontalAlignment(static_cast<Alignment>(*number & 0xFF));
      break;
    case ItemButtonProperty::kTextVerticalAlign:
      text_layer->SetVerticalAlignment(static_cast<Alignment>(*number & 0xFF));
      break;
    case ItemButtonProperty::kAutoHeight:
      text_layer->auto_size = false;
      holder_->auto_height = true;
      break;
    case ItemButtonProperty::kAutoSize:
      text_layer->auto_size = (*number & 0xFF) != 0;
      break;
    case ItemButtonProperty::kTextX:
      text_layer->SetX(value);
      break;
    case ItemButtonProperty::kHolderAutoSize:
      holder_->auto_size = (*number & 0xFF) != 0;
      break;
    case ItemButtonProperty::kIconSize:
      icon_->SetWidth(value);
      icon_->SetHeight(value);
      break;
    case ItemButtonProperty::kButtonWidth:
      GetLayer()->SetWidth(value);
      text_width_ = value;
      break;
    case ItemButtonProperty::kIconLayout:
      layout_ = static_cast<ItemIconLayout>(value);
      break;
    case ItemButtonProperty::kActivateOnFocus:
      activate_on_focus = static_cast<uint8_t>(*number);
      break;
    case ItemButtonProperty::kTextGround:
      text_ground_ = *number;
      break;
    case ItemButtonProperty::kFocusedTextGround:
      focused_text_ground_ = *number;
      break;
    case ItemButtonProperty::kNotifyUnfocusable:
      notify_unfocusable = static_cast<uint8_t>(*number);
      break;
    case ItemButtonProperty::kHoverNotify:
      hover_notify = static_cast<uint8_t>(*number);
      break;
    case ItemButtonProperty::kTextAutoHeight:
      text_layer->auto_size = false;
      text_layer->auto_height = true;
      break;
  }
}

void CItemButton::ApplyAfterProperties() {
  if (StateImage(*this, StateSlot::kHovered)) has_hovered_image = 1;
  if (StateImage(*this, StateSlot::kDisabled)) has_disabled_image = 1;
  if (StateImage(*this, StateSlot::kFocused)) has_focused_image = 1;
  if (StateImage(*this, StateSlot::kHoverFocus)) has_hover_focus_image = 1;
  if (font_file.Get() != nullptr) text_->font_reference = font_file.Get();
  if (font_size != 0) text_->font_size = font_size;  // already scaled by the style table
  uint32_t& normal_fill = background_colors[static_cast<size_t>(StateSlot::kNormal)];
  CLayer* text_layer = text_->GetLayer();
  if (normal_fill == 0) normal_fill = GetLayer()->GetBackgroundColor();
  if (text_ground_ == 0) text_ground_ = text_layer->GetBackgroundColor();
  holder_alpha_ = holder_->GetAlpha();
  holder_->SetHeight(InnerHeight());
  text_layer->SetHeight(InnerHeight());
  text_layer->SetWidth(InnerWidth() - text_layer->GetX());
}

// The content layer starts after the margins but keeps the button's size,
// so the text is centred in what the margins leave on both sides.
int32_t CItemButton::InnerWidth() { return GetContentLayer()->GetWidth() - 2 * GetLayer()->horizontal_margin; }
int32_t CItemButton::InnerHeight() { return GetContentLayer()->GetHeight() - 2 * GetLayer()->vertical_margin; }

bool CItemButton::HasIcons() const {
  for (const PackImageRef& icon : icons) {
    if (icon.id != 0) return true;
  }
  return false;
}

// The element borrows the shown text, so it lets go of the old one first;
// a value without a text keeps the old text and size.
void CItemButton::SetValue(PoolPtr<uint8_t> value, UINTN size) {
  const bool given = value.Get() != nullptr;
  PoolPtr<CHAR16> text;
  if (given) text = FormatValueText({value.Get(), size}, ValueType(), DisplayFlag::kSignedDecimal);
  CWidget::SetValue(std::move(value), size);
  if (text.Get() == nullptr) return;
  text_->SetText(nullptr);
  shown_ = std::move(text);
  LayOut(shown_.Get());
}

void CItemButton::SetText(const CHAR16* text) {
  if (text != nullptr) LayOut(text);
}

void CItemButton::LayOut(const CHAR16* text) {
  switch (layout_) {
    case ItemIconLayout::kIconLeft:
    case ItemIconLayout::kIconRight:
      LayOutBeside(text, HasIcons());
      break;
    case ItemIconLayout::kIconAbove:
      LayOutAbove(text, HasIcons());
      break;
    default:
      LayOutTextOnly(text);
      break;
  }
}

void CItemButton::LayOutBeside(const CHAR16* text, bool icons) {
  CLayer* own = GetLayer();
  CLayer* text_layer = text_->GetLayer();
  if (holder_->auto_size) {
    text_layer->SetWidth(text_width_);
    text_->SetText(text);
    own->SetWidth(icons ? icon_->GetWidth() + text_layer->GetWidth() + kIconRoom : text_layer->GetWidth());
  } else {
    const int32_t room = own->GetWidth() - icon_->GetWidth() - kIconGap;
    holder_->SetWidth(room);
    text_layer->SetWidth(room);
    text_->SetText(text);
    if (!icons) own->SetWidth(text_layer->GetWidth());
  }
  if (!icons) return;
  holder_->SetWidth(text_layer->GetWidth());
  if (layout_ == ItemIconLayout::kIconLeft) {
    icon_->SetX(kIconEdge);
    holder_->SetX(icon_->GetWidth() + kIconGap);
  } else {
    holder_->SetX(kIconEdge);
    icon_->SetX(holder_->GetWidth() + kIconGap);
  }
  text_layer->SetY(own->GetHeight() / 2 - text_layer->GetHeight() / 2);
  if (icon_->GetHeight() < own->GetHeight()) icon_->SetY(own->GetHeight() / 2 - icon_->GetHeight() / 2);
}

void CItemButton::LayOutAbove(const CHAR16* text, bool icons) {
  CLayer* own = GetLayer();
  CLayer* text_layer = text_->GetLayer();
  text_layer->SetWidth(text_width_);
  text_->SetText(text);
  if (!icons) return;
  own->SetWidth(text_width_);
  own->SetHeight(icon_->GetHeight() + text_layer->GetHeight());
  icon_->SetX(text_width_ / 2 - icon_->GetWidth() / 2);
  icon_->SetY(0);
  holder_->SetX(0);
  holder_->SetY(icon_->GetHeight());
  holder_->SetWidth(text_width_);
  holder_->SetHeight(text_layer->GetHeight());
  text_layer->SetX(text_width_ / 2 - text_layer->GetWidth() / 2);
  text_layer->SetY(0);
}

void CItemButton::LayOutTextOnly(const CHAR16* text) {
  CLayer* own = GetLayer();
  CLayer* text_layer = text_->GetLayer();
  if (!holder_->auto_size) {
    text_->SetText(text);
    if (own->auto_height && own->GetHeight() < text_layer->GetHeight()) {
      holder_->SetHeight(text_layer->GetHeight() + kTextRoom);
      own->SetHeight(text_layer->GetHeight() + kTextRoom);
    }
    return;
  }
  text_layer->SetWidth(text_width_);
  text_->SetText(text);
  holder_->SetWidth(text_layer->GetWidth());
  own->SetWidth(text_layer->GetWidth());
}

void CItemButton::OnClick(int32_t, int32_t, int32_t, CLayer*) {
  if (!Inert() && activate_on_focus == 0) Activate();
}

void CItemButton::OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert() || hovered != 0) return;
  CWidget::OnPointerHover(x, y, buttons, hit);
  UpdateStateColors();
  if (CLayer* parent = GetLayer()->GetParent()) parent->OnPointerHover(x, y, buttons, hit);
  if (hover_notify != 0) Notify(WidgetNotifyCode::kPointerEntered, 0);
}

void CItemButton::OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert()) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  UpdateStateColors();
  if (CLayer* parent = GetLayer()->GetParent()) parent->OnPointerLeave(x, y, buttons, hit);
  if (hover_notify != 0) Notify(WidgetNotifyCode::kPointerLeft, 1);
}

bool CItemButton::OnKey(uint32_t action) {
  if (action != static_cast<uint32_t>(ControlActionCode::Select)) return CWidget::OnKey(action);
  Activate();
  return true;
}

void CItemButton::OnFocusIn() {
  const LayerRef hold(GetLayer());
  CWidget::OnFocusIn();
  if (activate_on_focus != 0) {
    if (!Inert()) Activate();
  } else {
    Notify(WidgetNotifyCode::kFocusEntered, 1);
  }
  UpdateStateColors();
}

void CItemButton::OnFocusOut() {
  const LayerRef hold(GetLayer());
  CWidget::OnFocusOut();
  hovered = 0;
  if (hover_notify != 0) Notify(WidgetNotifyCode::kPointerLeft, 1);
  Notify(WidgetNotifyCode::kFocusLeft, 0);
  UpdateStateColors();
}

void CItemButton::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  holder_->SetWidth(InnerWidth());
}

void CItemButton::OnHeightChanged() {
  CWidgetBase::OnHeightChanged();
  holder_->SetHeight(InnerHeight());
}

void CItemButton::OnSelectedChanged() {
  selected = GetLayer()->selected ? 1 : 0;
  UpdateStateColors();
}

// The callback may rebuild the page: the button and its action live until
// this returns.
void CItemButton::Activate() {
  const LayerRef hold(GetLayer());
  const ActionRef action(action_);
  action.get()->Invoke(0);
  UpdateStateColors();
}

void CItemButton::SetState(WidgetState state) {
  CWidget::SetState(state);
  if (state == WidgetState::kHidden) {
    GetLayer()->SetVisible(false);
  } else {
    UpdateStateColors();
  }
}

#include "gui/widgets/controls/value_button.h"

#include "boot/post_keys.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/state_images.h"
#include "gui/widgets/controls/widget_action.h"
#include "platform/uefi/simple_text_in.h"

namespace {

constexpr int32_t kTextFontSize = 20;
constexpr uint32_t kTextColor = 0xFF404040;
constexpr int32_t kMarkerSize = 10;
constexpr int32_t kMarkerMargin = 5;
constexpr int32_t kIconGap = 5;
constexpr int32_t kIconEdge = 2;
constexpr int32_t kIconRoom = 9;  // the gap, the edge and a margin
// The right end that a click reaches, and the marker's hot spot in it.
constexpr int32_t kRightEndWidth = 23;
constexpr int32_t kHotSpotFar = 15;
constexpr int32_t kHotSpotNear = 5;
constexpr int32_t kHotSpotAbove = 5;
constexpr int32_t kHotSpotBelow = 10;

enum class ValueButtonProperty : uint32_t {
  kTextHorizontalAlign = 312,
  kTextVerticalAlign = 328,
  kTextAutoHeight = 330,
  kTextAutoSize = 332,
  kTextX = 333,
  kFrameAutoSize = 349,
  kIconSize = 350,
  kTextWidth = 351,
  kLayout = 352,
  kSpareFlag = 392,
  kFocusedTextGround = 397,
  kMarkerId = 604,
  kHotMarkerId = 605,
};

// Notification 9 with the press's argument; the button's click action.
class CValueButtonAction final : public CWidgetAction {
 public:
  using CWidgetAction::CWidgetAction;
  void Invoke(int32_t) override { Owner()->Notify(WidgetNotifyCode::kActivated, kValueButtonPressed); }
};

}  // namespace

CValueButton::CValueButton(CLayer* parent)
    : CWidget(parent),
      icon_(new CLayer(GetContentLayer())),
      frame_(new CLayer(GetContentLayer())),
      marker_(new CLayer(GetContentLayer())),
      action_(new CValueButtonAction(this)) {
  text_ = new CTextElement(frame_);
  text_->Release();  // its layer keeps it
  text_->font_size = ScaleY(kTextFontSize);
  text_->vertical_alignment = TextAlign::kCentre;
  CLayer* text_layer = text_->GetLayer();
  text_layer->SetForegroundColor(kTextColor);
  text_layer->auto_size = true;
  text_layer->auto_height = true;
  GetLayer()->focusable = true;
  frame_alpha_ = frame_->GetAlpha();
}

// The own layer takes the text element with it before the button dies, so
// the display text outlives every reader.
CValueButton::~CValueButton() { action_->Release(); }

void CValueButton::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) ApplyProperty(*node);
  ApplyAfterProperties();
}

void CValueButton::ApplyProperty(const StylePropertyList& node) {
  const std::optional<uint32_t> number = ReadPropertyNumber(node);
  if (!number.has_value()) return;
  const auto value = static_cast<int32_t>(*number);
  CLayer* text_layer = text_->GetLayer();
  switch (static_cast<ValueButtonProperty>(node.id)) {
    case ValueButtonProperty::kTextHorizontalAlign:
      text_->horizontal_alignment = static_cast<TextAlign>(*number & 0xFF);
      break;
    case ValueButtonProperty::kTextVerticalAlign:
      text_->vertical_alignment = static_cast<TextAlign>(*number & 0xFF);
      break;
    case ValueButtonProperty::kTextAutoHeight:
      text_layer->auto_height = value != 0;
      break;
    case ValueButtonProperty::kTextAutoSize:
      text_layer->auto_size = value != 0;
      break;
    case ValueButtonProperty::kTextX:
      text_layer->SetX(value);
      break;
    case ValueButtonProperty::kFrameAutoSize:
      frame_->auto_size = value != 0;
      break;
    case ValueButtonProperty::kIconSize:
      icon_->SetWidth(value);
      icon_->SetHeight(value);
      break;
    case ValueButtonProperty::kTextWidth:
      GetLayer()->SetWidth(value);
      text_width_ = value;
      break;
    case ValueButtonProperty::kLayout:
      layout_ = static_cast<ValueButtonLayout>(*number & 0xFF);
      break;
    case ValueButtonProperty::kSpareFlag:
      spare_flag_ = static_cast<uint8_t>(*number);
      break;
    case ValueButtonProperty::kFocusedTextGround:
      focused_text_ground_ = *number;
      break;
    case ValueButtonProperty::kMarkerId:
      marker_id_ = static_cast<uint16_t>(*number);
      break;
    case ValueButtonProperty::kHotMarkerId:
      hot_marker_id_ = static_cast<uint16_t>(*number);
      marker_->SetWidth(kMarkerSize);
      marker_->SetHeight(kMarkerSize);
      break;
  }
}

void CValueButton::ApplyAfterProperties() {
  marker_shown_ = marker_id_ != 0 && hot_marker_id_ != 0;
  has_focused_image = StateImage(*this, StateSlot::kFocused) ? 1 : 0;
  has_disabled_image = StateImage(*this, StateSlot::kDisabled) ? 1 : 0;
  has_hovered_image = StateImage(*this, StateSlot::kHovered) ? 1 : 0;
  has_hover_focus_image = StateImage(*this, StateSlot::kHoverFocus) ? 1 : 0;
  text_->font_reference = font_file.Get();
  if (font_size != 0) text_->font_size = font_size;  // already scaled by the style table
  text_->GetLayer()->Invalidate();
  uint32_t& normal_fill = background_colors[static_cast<size_t>(StateSlot::kNormal)];
  if (normal_fill == 0) normal_fill = GetLayer()->GetBackgroundColor();
  if (normal_text_ground_ == 0) normal_text_ground_ = text_->GetLayer()->GetBackgroundColor();
  frame_alpha_ = frame_->GetAlpha();
  text_->GetLayer()->SetHeight(GetLayer()->GetHeight());
  text_->GetLayer()->SetWidth(GetLayer()->GetWidth());
}

bool CValueButton::HasIconIds() const {
  for (IconSlot slot : {IconSlot::kNormal, IconSlot::kFocused, IconSlot::kHovered, IconSlot::kDisabled}) {
    if (icons[static_cast<size_t>(slot)].id != 0) return true;
  }
  return false;
}

// The element borrows the display text: it is given the empty text before
// the old one goes, whatever the new value formats to.
void CValueButton::SetValue(PoolPtr<uint8_t> value, UINTN size) {
  const bool given = value.Get() != nullptr;
  const std::span<const uint8_t> bytes(value.Get(), given ? size : 0);
  PoolPtr<CHAR16> text;
  if (given) {
    DisplayFlag display = DisplayFlag::kSignedDecimal;
    if (GetBindingKind() >= BindingKind::kSigned8Range && Binding() != nullptr) {
      display = static_cast<const RangeBinding*>(Binding())->display;
    }
    text = FormatValueText(bytes, ValueType(), display);
  }
  CWidget::SetValue(std::move(value), size);
  if (!given) return;
  text_->SetText(nullptr);
  display_ = std::move(text);
  if (display_.Get() == nullptr) return;
  PlaceContents();
}

void CValueButton::PlaceContents() {
  CLayer* own = GetLayer();
  CLayer* text_layer = text_->GetLayer();
  if (!frame_->auto_size) {
    text_->SetText(display_.Get());
  } else {
    text_layer->SetWidth(text_width_);
    text_->SetText(display_.Get());
    frame_->SetWidth(text_layer->GetWidth());
    const bool beside = layout_ != ValueButtonLayout::kTextOnly && HasIconIds();
    own->SetWidth(text_layer->GetWidth() + (beside ? icon_->GetWidth() + kIconRoom : 0));
    frame_->SetWidth(text_layer->GetWidth());
    if (beside) {
      if (layout_ == ValueButtonLayout::kIconFirst) {
        icon_->SetX(kIconEdge);
        frame_->SetX(icon_->GetWidth() + kIconGap);
      } else {
        frame_->SetX(kIconEdge);
        icon_->SetX(frame_->GetWidth() + kIconGap);
      }
      text_layer->SetY(own->GetHeight() / 2 - text_layer->GetHeight() / 2);
      if (icon_->GetHeight() < own->GetHeight()) icon_->SetY(own->GetHeight() / 2 - icon_->GetHeight() / 2);
    }
  }
  const CLayer* content = GetContentLayer();
  marker_->SetX(content->GetWidth() - marker_->GetWidth() - kMarkerMargin);
  marker_->SetY(content->GetHeight() / 2 - marker_->GetHeight() / 2);
}

bool CValueButton::InRightEnd(int32_t x, int32_t y) const {
  const int32_t w = GetContentLayer()->GetWidth();
  const int32_t h = GetContentLayer()->GetHeight();
  return w - kRightEndWidth < x && x <= w && 0 < y && y <= h;
}

bool CValueButton::InMarkerHotSpot(int32_t x, int32_t y) const {
  const int32_t w = GetContentLayer()->GetWidth();
  const int32_t h = GetContentLayer()->GetHeight();
  return w - kHotSpotFar < x && x <= w - kHotSpotNear && h / 2 - kHotSpotAbove < y && y <= h / 2 + kHotSpotBelow;
}

void CValueButton::OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert()) return;
  const bool hot = InMarkerHotSpot(x, y);
  const bool flipped = hot != hot_;
  hot_ = hot;
  if (!flipped && hovered != 0) return;
  CWidget::OnPointerHover(x, y, buttons, hit);
  UpdateStateColors();
  if (CLayer* parent = GetLayer()->GetParent()) parent->OnPointerHover(x, y, buttons, hit);
}

void CValueButton::OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert()) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  hot_ = false;
  UpdateStateColors();
  if (CLayer* parent = GetLayer()->GetParent()) parent->OnPointerLeave(x, y, buttons, hit);
}

void CValueButton::OnClick(int32_t x, int32_t y, int32_t, CLayer*) {
  if (Inert() || !InRightEnd(x, y)) return;
  const LayerRef hold(GetLayer());
  Notify(WidgetNotifyCode::kActivated, kValueButtonEndClicked);
}

void CValueButton::OnPointerActivate(int32_t x, int32_t y, int32_t, CLayer*) {
  if (Inert()) return;
  const LayerRef hold(GetLayer());
  if (!InRightEnd(x, y)) Notify(WidgetNotifyCode::kActivated, kValueButtonPressed);
  UpdateStateColors();
}

// The callback may rebuild the page: the button and its action live until
// this returns.
void CValueButton::Activate() {
  const LayerRef hold(GetLayer());
  const ActionRef action(action_);
  action.get()->Invoke(0);
  UpdateStateColors();
}

bool CValueButton::OnKey(uint32_t action) {
  if (action == static_cast<uint32_t>(ControlActionCode::Select)) return true;  // Activate takes it
  const uint16_t scan = GetKeyScanCode();
  if (scan != SCAN_F4 && scan != SCAN_DELETE) return CWidget::OnKey(action);
  const LayerRef hold(GetLayer());
  Notify(WidgetNotifyCode::kActivated, scan == SCAN_F4 ? kValueButtonPressed : kValueButtonEndClicked);
  return true;
}

void CValueButton::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateStateColors();
}

void CValueButton::OnFocusOut() {
  CWidget::OnFocusOut();
  hot_ = false;
  UpdateStateColors();
}

void CValueButton::OnSelectedChanged() {
  selected = GetLayer()->selected ? 1 : 0;
  UpdateStateColors();
}

void CValueButton::OnWidthChanged() {
  GetContentLayer()->SetWidth(GetLayer()->GetWidth() - 2 * content_offset_x);
  frame_->SetWidth(GetContentLayer()->GetWidth());
}

void CValueButton::OnHeightChanged() {
  GetContentLayer()->SetHeight(GetLayer()->GetHeight() - 2 * content_offset_y);
  frame_->SetHeight(GetContentLayer()->GetHeight());
}

void CValueButton::SetState(WidgetState state) {
  CWidget::SetState(state);
  if (state == WidgetState::kHidden) {
    GetLayer()->SetVisible(false);
  } else {
    UpdateStateColors();
  }
}

#include "gui/widgets/edit_box.h"

#include <algorithm>
#include <cstring>

#include "boot/frontend_upcalls.h"
#include "boot/post_keys.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/driver_screen_view.h"
#include "gui/widgets/controls/pointer_overlay.h"

constinit CHAR16 PasswordKeyChar = 0;
constinit uint8_t EditKeyFlags = 0;

UINT8 GetEditKeyFlags() { return EditKeyFlags; }

namespace {

constexpr size_t Slot(StateSlot slot) { return static_cast<size_t>(slot); }

size_t TextLength(const CHAR16* text) {
  size_t length = 0;
  while (text != nullptr && text[length] != u'\0') ++length;
  return length;
}

}  // namespace

CEditBox::CEditBox(CLayer* parent) : CWidget(parent), text_(new CTextElement(GetContentLayer())) {
  text_->Release();  // its layer keeps it
  text_->font_size = ScaleY(kEditFontSize);
  text_->horizontal_alignment = TextAlign::kStart;
  border_color = border_colors[Slot(StateSlot::kNormal)];
  fill_color = kEditFill;
  CLayer* own = GetLayer();
  own->draw_fill = own->draw_border = own->draw_outline = true;
}

CWidget* NewEditBox(CLayer* parent) { return new CEditBox(parent); }

CLayer* CEditBox::GetChildLayer() { return text_->GetLayer(); }

bool CEditBox::IsNumber() const {
  const auto type = static_cast<int32_t>(ValueType());
  return (type >= static_cast<int32_t>(WidgetValueType::kUnsigned8) &&
          type <= static_cast<int32_t>(WidgetValueType::kUnsigned64)) ||
         (type >= static_cast<int32_t>(WidgetValueType::kSigned8) &&
          type <= static_cast<int32_t>(WidgetValueType::kSigned64));
}

bool CEditBox::IsString() const {
  return ValueType() == WidgetValueType::kString || ValueType() == WidgetValueType::kText;
}

void CEditBox::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  CLayer* layer = text_->GetLayer();
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) {
    const std::optional<uint32_t> number = ReadPropertyNumber(*node);
    if (node->id == static_cast<uint32_t>(EditBoxProperty::kAutoCommit)) auto_commit_ = true;
    if (!number) continue;
    if (node->id == static_cast<uint32_t>(StylePropertyId::kTextAlign)) {
      text_->horizontal_alignment = static_cast<TextAlign>(*number & 0xFF);
      layer->Invalidate();
    } else if (node->id == static_cast<uint32_t>(EditBoxProperty::kTextX)) {
      layer->SetX(static_cast<int32_t>(*number));
    }
  }
  if (font_file.Get() != nullptr) text_->font_reference = font_file.Get();
  if (font_size != 0) text_->font_size = font_size;  // already scaled by the style table
  const uint32_t normal_text = text_colors[Slot(StateSlot::kNormal)];
  if (normal_text != 0) layer->SetForegroundColor(normal_text);
  uint32_t& ground = background_colors[Slot(StateSlot::kNormal)];
  if (ground == 0) ground = GetLayer()->GetBackgroundColor();
}

// The range as the box's type reads it: the record keeps the question's
// bytes, so a signed bound is widened from the type's own width.
std::optional<CEditBox::Range> CEditBox::NumberRange() const {
  if (Binding() == nullptr || GetBindingKind() < BindingKind::kSigned8Range ||
      GetBindingKind() > BindingKind::kUnsigned64Range) {
    return std::nullopt;
  }
  const auto& record = *static_cast<const RangeBinding*>(Binding());
  const bool is_signed = ValueType() >= WidgetValueType::kSigned8;
  const auto widen = [this](uint64_t bound) {
    int64_t value = static_cast<int64_t>(bound);
    static_cast<void>(LoadIntegerValue({reinterpret_cast<const uint8_t*>(&bound), sizeof(bound)}, ValueType(), &value));
    return value;
  };
  return Range{widen(record.minimum), widen(record.maximum), record.step, is_signed};
}

bool CEditBox::InRange(int64_t value, const Range& range) const {
  if (range.is_signed) return value >= range.minimum && value <= range.maximum;
  const auto unsigned_value = static_cast<uint64_t>(value);
  return unsigned_value >= static_cast<uint64_t>(range.minimum) &&
         unsigned_value <= static_cast<uint64_t>(range.maximum);
}

// Number lengths come from the digits of the bounds: the longer bound gives
// the maximum (at least one digit), the minimum's digits the minimum, and a
// negative minimum none, since "-5" is shorter than "-100".
void CEditBox::SetValueType(WidgetValueType type) {
  CWidget::SetValueType(type);
  if (Binding() == nullptr) return;
  if (IsString() || IsPassword()) {
    if (GetBindingKind() != BindingKind::kTextLength) return;
    const auto& record = *static_cast<const TextLengthBinding*>(Binding());
    minimum_length_ = record.minimum_length;
    maximum_length_ = record.maximum_length;
    return;
  }
  const std::optional<Range> range = NumberRange();
  if (!IsNumber() || !range) {
    minimum_length_ = maximum_length_ = 0;
    return;
  }
  display_flag_ = static_cast<const RangeBinding*>(Binding())->display;
  if (display_flag_ != DisplayFlag::kSignedDecimal && display_flag_ != DisplayFlag::kUnsignedDecimal &&
      display_flag_ != DisplayFlag::kHexadecimal) {
    return;
  }
  const WidgetValueType wide = range->is_signed ? WidgetValueType::kSigned64 : WidgetValueType::kUnsigned64;
  const auto digits = [&](int64_t bound) {
    return CountValueDigits({reinterpret_cast<const uint8_t*>(&bound), sizeof(bound)}, display_flag_, wide);
  };
  const bool negative = range->is_signed && range->minimum < 0;
  minimum_length_ = negative ? 0 : digits(range->minimum);
  maximum_length_ = std::max<uint16_t>({digits(range->minimum), digits(range->maximum), 1});
}

// The shown text: the edit text, or one mask character a typed one.
void CEditBox::Show() {
  CHAR16* edit = edit_.Get();
  if (edit == nullptr) {
    text_->SetText(nullptr);
    return;
  }
  edit[length_] = u'\0';
  if (IsPassword() && mask_.Get() != nullptr) {
    mask_.Get()[length_] = u'\0';
    text_->SetText(mask_.Get());
  } else {
    text_->SetText(edit);
  }
}

// Copies `text`, cut to the maximum length, into the edit text.
void CEditBox::TakeText(const CHAR16* text) {
  CHAR16* edit = edit_.Get();
  if (edit == nullptr) return;
  length_ = static_cast<uint16_t>(std::min<size_t>(TextLength(text), maximum_length_));
  if (length_ != 0) std::memcpy(edit, text, length_ * sizeof(CHAR16));
  if (mask_.Get() != nullptr) std::fill_n(mask_.Get(), length_, mask_char_);
  Show();
}

void CEditBox::Restore() {
  edited_ = false;
  TakeText(display_.Get());
}

void CEditBox::SetValue(PoolPtr<uint8_t> value, UINTN size) {
  const bool given = value.Get() != nullptr;
  PoolPtr<CHAR16> display;
  if (given) display = FormatValueText({value.Get(), size}, ValueType(), display_flag_);
  CWidget::SetValue(std::move(value), size);
  text_->SetText(nullptr);  // the element lets go before the texts do
  edit_.Reset();
  mask_.Reset();
  length_ = 0;
  edited_ = false;
  if (given) {
    display_ = std::move(display);
    if (maximum_length_ != 0) {
      edit_ = AllocateZeroed<CHAR16>(maximum_length_ + 1U);
      if (IsPassword()) mask_ = AllocateZeroed<CHAR16>(maximum_length_ + 1U);
    }
    TakeText(display_.Get());
  }
  CLayer* own = GetLayer();
  const CLayer* layer = text_->GetLayer();
  if (layer->auto_height) own->SetHeight(layer->GetHeight() + 2 * content_offset_y);
  if (layer->auto_width) own->SetWidth(layer->GetWidth() + 2 * content_offset_x);
}

void CEditBox::SetState(WidgetState state) {
  CWidget::SetState(state);
  if (state != WidgetState::kHidden) UpdateStateColors();
}

void CEditBox::UpdateStateColors() {
  StateSlot look = StateSlot::kNormal;
  StateSlot frame = StateSlot::kNormal;
  if (GetState() == WidgetState::kDisabled) {
    look = frame = StateSlot::kDisabled;
  } else if (hovered != 0) {
    look = StateSlot::kHovered;
    frame = focused != 0 ? StateSlot::kHoverFocus : StateSlot::kHovered;
  } else if (focused != 0) {
    look = frame = StateSlot::kFocused;
  }
  CLayer* own = GetLayer();
  const uint32_t ground = background_colors[Slot(look)];
  if ((ground != 0 || look == StateSlot::kNormal) && ground != own->GetBackgroundColor()) {
    own->SetBackgroundColor(ground);
  }
  const uint32_t text = text_colors[Slot(look)];
  CLayer* layer = text_->GetLayer();
  if (text != 0 && text != layer->GetForegroundColor()) layer->SetForegroundColor(text);
  const uint32_t border = border_colors[Slot(frame)];
  const uint32_t fill = fill_colors[Slot(frame)];
  if (border == border_color && fill == fill_color) return;
  border_color = border;
  fill_color = fill;
  own->Invalidate();
}

void CEditBox::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  CLayer* layer = text_->GetLayer();
  if (!layer->auto_width) layer->SetWidth(GetContentLayer()->GetWidth());
}

void CEditBox::OnHeightChanged() {
  CWidgetBase::OnHeightChanged();
  CLayer* layer = text_->GetLayer();
  if (!layer->auto_height) layer->SetHeight(GetContentLayer()->GetHeight());
}

// The panel offers digits for decimal numbers and a keyboard otherwise.
void CEditBox::OpenInputPanel() {
  OverlayInputMode mode = OverlayInputMode::kText;
  if (IsNumber()) {
    if (display_flag_ == DisplayFlag::kSignedDecimal || display_flag_ == DisplayFlag::kUnsignedDecimal) {
      mode = OverlayInputMode::kDecimal;
    } else if (display_flag_ != DisplayFlag::kHexadecimal) {
      return;
    }
  } else if (!IsString() && !IsPassword()) {
    return;
  }
  if (EFI_ERROR(StartPointerOverlay())) return;
  PointerOverlayState& overlay = GetPointerOverlay();
  IgnoreStatus(overlay.driver->SetInputMode(overlay.driver, mode));
  if (overlay.toggled_on != 0) {
    overlay.view_layer->BringToFront();
    overlay.shown_by_edit_box = 0;
    return;
  }
  if (overlay.driver->Active == 0) ShowPointerOverlay();
  overlay.view_layer->BringToFront();
  overlay.shown_by_edit_box = 1;
}

void CEditBox::OnClick(int32_t, int32_t, int32_t, CLayer*) {
  if (Inert()) return;
  OpenInputPanel();
  UpdateStateColors();
}

// With auto-commit, leaving the box commits what was typed; the commit may
// end in the owner's callback, which may delete the box.
void CEditBox::CommitOnLeave() {
  if (!auto_commit_ || !edited_) return;
  static_cast<void>(OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  edited_ = false;
}

void CEditBox::OnPointerUpOutside(int32_t, int32_t, int32_t, CLayer*) {
  if (Inert()) return;
  const LayerRef hold(GetLayer());
  const PointerOverlayState& overlay = GetPointerOverlay();
  if (overlay.view == nullptr || !overlay.view->Pressed()) StopPointerOverlay();
  CommitOnLeave();
  UpdateStateColors();
}

void CEditBox::OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert() || hovered != 0) return;
  CWidget::OnPointerHover(x, y, buttons, hit);
  hovered = 1;
  UpdateStateColors();
}

void CEditBox::OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert()) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  hovered = 0;
  UpdateStateColors();
}

void CEditBox::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateStateColors();
}

void CEditBox::OnFocusOut() {
  const LayerRef hold(GetLayer());
  CWidget::OnFocusOut();
  if (length_ == 0 && display_.Get() != nullptr) TakeText(display_.Get());
  CommitOnLeave();
  UpdateStateColors();
  StopPointerOverlay();
}

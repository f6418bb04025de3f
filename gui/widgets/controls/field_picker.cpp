#include "gui/widgets/controls/field_picker.h"

#include <cstring>

#include "boot/post_keys.h"
#include "gui/application.h"
#include "gui/containers/stack_layout.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/item_button.h"

namespace {

constexpr int32_t kTextSize = 20;
constexpr int32_t kDisplayWidth = 300;
constexpr uint32_t kFieldColour = 0xFF404040;
constexpr int32_t kSetLabelX = 30;
constexpr int32_t kCancelLabelX = 15;
constexpr int32_t kButtonWidth = 100;
constexpr int32_t kButtonHeight = 30;
constexpr UINTN kFieldChars = 8;
constexpr int32_t kMarkHeight = 2;
constexpr int32_t kMarkInsetParts = 5;  // the bar leaves a fifth of the field free at each end

CFieldPicker* PickerOf(ItemDescriptor* context) { return reinterpret_cast<CFieldPicker*>(context); }

template <int kField, bool kUp>
void OnArrow(ItemDescriptor* context, WidgetNotifyCode code, WidgetCallbackArgument) {
  if (code == WidgetNotifyCode::kActivated) PickerOf(context)->StepField(kField, kUp);
}

constexpr WidgetCallback kUpCallbacks[kPickerFields] = {OnArrow<0, true>, OnArrow<1, true>, OnArrow<2, true>};
constexpr WidgetCallback kDownCallbacks[kPickerFields] = {OnArrow<0, false>, OnArrow<1, false>, OnArrow<2, false>};

// Code 13 is the buttons' Escape.
constexpr auto kButtonEscape = static_cast<WidgetNotifyCode>(13);

void OnSet(ItemDescriptor* context, WidgetNotifyCode code, WidgetCallbackArgument) {
  if (code == WidgetNotifyCode::kActivated || code == kButtonEscape) PickerOf(context)->Apply();
}

void OnCancel(ItemDescriptor* context, WidgetNotifyCode code, WidgetCallbackArgument) {
  if (code == WidgetNotifyCode::kActivated) PickerOf(context)->Cancel(true);
  if (code == kButtonEscape) PickerOf(context)->Cancel(false);
}

CItemButton* MakeButton(CLayer* popup, CFieldPicker* picker, WidgetCallback callback) {
  auto* button = new CItemButton(popup);
  button->Release();  // its layer keeps it
  button->SetCallbackContext(reinterpret_cast<ItemDescriptor*>(picker));
  button->SetCallback(callback);
  button->GetLayer()->accepts_pointer = true;
  button->SetState(WidgetState::kHidden);
  return button;
}

CTextElement* MakeText(CLayer* parent, uint32_t colour) {
  auto* text = new CTextElement(parent);
  text->Release();  // its layer keeps it
  text->font_size = ScaleY(kTextSize);
  text->horizontal_alignment = TextAlign::kCentre;
  text->GetLayer()->SetForegroundColor(colour);
  return text;
}

PoolPtr<CHAR16> CopyText(const char16_t* text) {
  UINTN length = 0;
  while (text[length] != u'\0') ++length;
  PoolPtr<CHAR16> copy = AllocateZeroed<CHAR16>(length + 1);
  if (copy) std::memcpy(copy.Get(), text, length * sizeof(CHAR16));
  return copy;
}

// Digits with leading zeros, and a space on each side when padded.
PoolPtr<CHAR16> FormatField(uint32_t value, const PickerField& field) {
  PoolPtr<CHAR16> text = AllocateZeroed<CHAR16>(kFieldChars);
  if (!text) return text;
  CHAR16* out = text.Get();
  UINTN at = 0;
  if (field.padded) out[at++] = u' ';
  for (int digit = field.digits - 1; digit >= 0; --digit) {
    uint32_t divisor = 1;
    for (int i = 0; i < digit; ++i) divisor *= 10;
    out[at++] = static_cast<CHAR16>(u'0' + value / divisor % 10);
  }
  if (field.padded) out[at++] = u' ';
  return text;
}

}  // namespace

CFieldPicker::CFieldPicker(CLayer* parent, uint32_t display_colour,
                           const std::array<PickerField, kPickerFields>& fields)
    : CWidget(parent), layout_(fields) {
  for (EFI_GUID& source : pack_sources_) source = kBuiltInImagePack;
  display_ = MakeText(GetContentLayer(), display_colour);
  CLayer* display = display_->GetLayer();
  display->auto_height = true;
  display->SetWidth(kDisplayWidth);
  popup_ = new CLayer(GetContentLayer());
  popup_->SetVisible(false);
  stack_ = new CStackLayout();
  popup_->SetLayout(stack_);
  stack_->Release();  // the popup layer keeps it
  for (int i = 0; i < kPickerFields; ++i) up_[i] = MakeButton(popup_, this, kUpCallbacks[i]);
  for (int i = 0; i < kPickerFields; ++i) {
    fields_[i] = MakeText(popup_, kFieldColour);
    fields_[i]->GetLayer()->SetVisible(false);
    field_marks_[i] = new CLayer(fields_[i]->GetLayer());
    field_marks_[i]->SetVisible(false);
  }
  for (int i = 0; i < kPickerFields; ++i) down_[i] = MakeButton(popup_, this, kDownCallbacks[i]);
  set_ = MakeButton(popup_, this, OnSet);
  cancel_ = MakeButton(popup_, this, OnCancel);
  for (CItemButton* button : {set_, cancel_}) {
    button->GetLayer()->SetWidth(ScaleX(kButtonWidth));
    button->GetLayer()->SetHeight(ScaleY(kButtonHeight));
  }
  GetLayer()->focusable = true;
}

// The texts go with the own layer's subtree; the strings they show go after.
CFieldPicker::~CFieldPicker() { range_ = nullptr; }

CLayer* CFieldPicker::GetChildLayer() { return display_->GetLayer(); }

void CFieldPicker::Report(WidgetNotifyCode code, WidgetCallbackArgument argument) { Notify(code, argument); }

void CFieldPicker::SetWorking(int field, uint32_t value) { working_[field] = value; }

void CFieldPicker::ShowField(int field) {
  PoolPtr<CHAR16> text = FormatField(working_[field], layout_[field]);
  if (!text) return;
  fields_[field]->SetText(text.Get());
  field_texts_[field] = std::move(text);
}

void CFieldPicker::StepField(int field, bool up) {
  if (field < 0 || field >= kPickerFields) return;
  working_[field] = Stepped(field, working_[field], up);
  AfterStep(field);
  for (int i = 0; i < kPickerFields; ++i) ShowField(i);
}

void CFieldPicker::ReadWorking() {
  const uint8_t* value = Value();
  for (int i = 0; i < kPickerFields; ++i) {
    const PickerField& field = layout_[i];
    uint16_t wide = 0;
    if (field.wide) {
      std::memcpy(&wide, value + field.offset, sizeof(wide));
      working_[i] = wide;
    } else {
      working_[i] = value[field.offset];
    }
  }
}

void CFieldPicker::WriteWorking() {
  auto* value = const_cast<uint8_t*>(Value());
  if (value == nullptr || value_size_ < sizeof(EFI_TIME)) return;
  for (int i = 0; i < kPickerFields; ++i) {
    const PickerField& field = layout_[i];
    if (field.wide) {
      const auto wide = static_cast<uint16_t>(working_[i]);
      std::memcpy(value + field.offset, &wide, sizeof(wide));
    } else {
      value[field.offset] = static_cast<uint8_t>(working_[i]);
    }
  }
}

void CFieldPicker::ShowButtons(WidgetState state) {
  for (int i = 0; i < kPickerFields; ++i) {
    up_[i]->SetState(state);
    down_[i]->SetState(state);
  }
  set_->SetState(state);
  cancel_->SetState(state);
}

void CFieldPicker::Open() {
  ShowButtons(WidgetState::kNormal);
  for (CTextElement* field : fields_) field->GetLayer()->SetVisible(true);
  popup_->SetVisible(true);
  ReadWorking();
  for (int i = 0; i < kPickerFields; ++i) ShowField(i);
  set_label_ = CopyText(u"Set");
  cancel_label_ = CopyText(u"Cancel");
  const std::pair<CItemButton*, int32_t> labels[] = {{set_, kSetLabelX}, {cancel_, kCancelLabelX}};
  for (const auto& [button, x] : labels) {
    CLayer* text = button->Text()->GetLayer();
    text->SetX(x);
    text->SetVerticalAlignment(Alignment::kCentre);
    text->auto_size = true;
  }
  set_->SetText(set_label_.Get());
  cancel_->SetText(cancel_label_.Get());
  CLayer* layers[kPickerFields];
  for (int i = 0; i < kPickerFields; ++i) layers[i] = fields_[i]->GetLayer();
  InsertFocusTargets(GetLayer(), layers, kPickerFields);
  focused_field_ = -1;
  MoveFieldFocus(-1, 0);
}

void CFieldPicker::Close() {
  open_ = false;
  focused_field_ = -1;
  ShowButtons(WidgetState::kHidden);
  for (CTextElement* field : fields_) {
    field->GetLayer()->draw_outline = false;
    field->GetLayer()->SetVisible(false);
  }
  popup_->SetVisible(false);
  BroadcastSetFocus(GetApplication(), GetLayer());
  CLayer* layers[kPickerFields];
  for (int i = 0; i < kPickerFields; ++i) layers[i] = fields_[i]->GetLayer();
  RemoveFocusTargets(GetLayer(), layers, kPickerFields);
  display_->GetLayer()->SetVisible(true);
  GetLayer()->SetHeight(closed_height_);
  UpdateStateColors();
}

// Without AutoHeight the popup has taken the picker's own height, a row's,
// and the content layer clips: once open, it grows to what its layout
// needs, and the picker with it, so that no button is cut off.
void CFieldPicker::FitOpenPopup() {
  if (popup_->auto_height) return;
  popup_->Relayout();
  const int32_t needed = stack_->content_height;
  if (needed <= GetContentLayer()->GetHeight()) return;
  GetLayer()->SetHeight(needed + 2 * content_offset_y);
}

// The popup closes before the reports: the owner's callback may rebuild
// the page and take the picker away, which the hold keeps alive until the
// reports are over; a picker taken out of its page reports no more.
void CFieldPicker::Apply() {
  if (!open_) return;
  const LayerRef hold(GetLayer());
  WriteWorking();
  Close();
  LentCommitValue = {Value(), Value() != nullptr ? value_size_ : 0};
  Report(WidgetNotifyCode::kActivated, std::nullopt);
  LentCommitValue = {};
  if (GetLayer()->GetParent() != nullptr) Report(kPickerPopupNotice, kPickerPopupClosed);
}

void CFieldPicker::Cancel(bool report) {
  if (!open_) return;
  const LayerRef hold(GetLayer());
  Close();
  if (report) Report(WidgetNotifyCode::kActivated, std::nullopt);
  if (GetLayer()->GetParent() != nullptr) Report(kPickerPopupNotice, kPickerPopupClosed);
}

int CFieldPicker::FieldOf(const CLayer* layer) const {
  for (int i = 0; i < kPickerFields; ++i) {
    if (layer != nullptr && fields_[i]->GetLayer() == layer) return i;
  }
  return -1;
}

// The field left loses the outline and the focused colour to the one
// entered, which takes the application's focus.
void CFieldPicker::MoveFieldFocus(int from, int to) {
  const uint32_t normal = text_colors[static_cast<size_t>(StateSlot::kNormal)];
  const uint32_t focused = text_colors[static_cast<size_t>(StateSlot::kFocused)];
  for (int i = 0; i < kPickerFields; ++i) {
    CLayer* layer = fields_[i]->GetLayer();
    layer->draw_outline = i == to;
    const uint32_t colour = i == to && focused != 0 ? focused : normal;
    if (colour != 0 && layer->GetForegroundColor() != colour) layer->SetForegroundColor(colour);
    layer->Invalidate();
    ShowFieldMark(i, i == to);
  }
  static_cast<void>(from);
  focused_field_ = to;
  CLayer* target = fields_[to]->GetLayer();
  const LayerRef hold(target);
  BroadcastSetFocus(GetApplication(), target);
}

void CFieldPicker::ShowFieldMark(int field, bool shown) {
  CLayer* mark = field_marks_[field];
  mark->SetVisible(shown);
  if (!shown) return;
  const CLayer* layer = fields_[field]->GetLayer();
  const int32_t inset = layer->GetWidth() / kMarkInsetParts;
  mark->SetX(inset);
  mark->SetY(layer->GetHeight() - 2 * kMarkHeight);
  mark->SetWidth(layer->GetWidth() - 2 * inset);
  mark->SetHeight(kMarkHeight);
  mark->SetBackgroundColor(layer->GetForegroundColor());
}

bool CFieldPicker::OnKey(uint32_t action) {
  if (open_) return OnOpenKey(action);
  switch (static_cast<ControlActionCode>(action)) {
    case ControlActionCode::Select: {
      if (GetState() != WidgetState::kNormal || Value() == nullptr || value_size_ < sizeof(EFI_TIME)) return false;
      const LayerRef hold(GetLayer());
      UpdateStateColors();
      open_ = true;
      Report(kPickerPopupNotice, kPickerPopupOpened);
      if (!open_ || GetLayer()->GetParent() == nullptr) return true;
      closed_height_ = GetLayer()->GetHeight();
      display_->GetLayer()->SetVisible(false);
      OnHeightChanged();
      GetLayer()->SetHeight(popup_->GetHeight());
      Open();
      FitOpenPopup();
      return true;
    }
    case ControlActionCode::Abort:
      return false;
    default:
      return CWidget::OnKey(action);
  }
}

bool CFieldPicker::OnOpenKey(uint32_t action) {
  CLayer* target = nullptr;
  FindFocusTarget(static_cast<int32_t>(FocusSearch::kCurrent), &target);
  if (target == nullptr) return false;
  const int field = FieldOf(target);
  const auto toggle = [&] {
    CLayer* other = nullptr;
    if (target == set_->GetLayer()) other = cancel_->GetLayer();
    if (target == cancel_->GetLayer()) other = set_->GetLayer();
    if (other != nullptr) BroadcastSetFocus(GetApplication(), other);
    return true;
  };
  switch (static_cast<ControlActionCode>(action)) {
    case ControlActionCode::Left:
      if (field < 0) return toggle();
      MoveFieldFocus(field, (field + kPickerFields - 1) % kPickerFields);
      return true;
    case ControlActionCode::Right:
      if (field < 0) return toggle();
      MoveFieldFocus(field, (field + 1) % kPickerFields);
      return true;
    case ControlActionCode::Up:
    case ControlActionCode::Down:
      if (field < 0) return toggle();
      StepField(field, static_cast<ControlActionCode>(action) == ControlActionCode::Up);
      return true;
    case ControlActionCode::Select:
      Apply();
      return true;
    case ControlActionCode::Abort:
      Cancel(false);
      return true;
    default:
      return false;
  }
}

bool CFieldPicker::IsPopupPart(const CLayer* layer) { return layer->IsInTree(GetLayer()); }

void CFieldPicker::OnPointerUpOutside(int32_t, int32_t, int32_t, CLayer* hit) {
  if (GetState() != WidgetState::kNormal || hit == nullptr || IsPopupPart(hit)) return;
  if (open_) Cancel(false);
}

void CFieldPicker::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateStateColors();
}

void CFieldPicker::OnFocusOut() {
  CWidget::OnFocusOut();
  UpdateStateColors();
}

#include "gui/widgets/widget.h"

#include "boot/post_keys.h"
#include "gui/application.h"
#include "gui/compositor.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"

CWidget::CWidget(CLayer* parent) : CWidgetBase(parent) {
  content_offset_x = 0;
  content_offset_y = 0;
  fill_color = 0;
  border_color = 0;
  corner_radius = 0;
  inset = 3;
  for (PackImageRef& ref : images) ref.pack = kBuiltInImagePack;
  for (PackImageRef& ref : icons) ref.pack = kBuiltInImagePack;
  CLayer* content = GetContentLayer();
  content->horizontal_margin = 0;
  content->vertical_margin = 0;
  content->SetX(0);
  content->SetY(0);
  CLayer* own = GetLayer();
  own->accepts_pointer = true;
  own->draw_fill = own->draw_border = own->draw_outline = false;
  scroll.duration_ms = kScrollDurationMs;
  scroll.easing = EaseInCubic;
  scroll.client = this;
}

// The value, binding and copies free themselves; the animation gives back
// its slot so that the manager never advances a dead record.
CWidget::~CWidget() {
  ReleaseAnimationSlot(scroll);
  FreeBindingRecord(binding_, binding_kind_);
}

constinit std::span<const uint8_t> LentCommitValue;

bool CWidget::Reports() {
  return callback_ != nullptr && context_ != nullptr && context_ != NoDescriptor() && GetLayer()->focusable;
}

void CWidget::Notify(WidgetNotifyCode code, WidgetCallbackArgument argument) {
  if (Reports()) callback_(context_, code, argument);
}

void CWidget::SendToOwnedAncestor(uint32_t code) {
  for (CLayer* up = GetLayer()->GetParent(); up != nullptr; up = up->GetParent()) {
    if (up->GetOwner() != nullptr) {
      up->DeliverMessage(code);
      return;
    }
  }
}

void CWidget::ShowCursor(uint16_t image) {
  if (!Reports()) return;
  if (CLayer* cursor = GetCompositor().cursor_layer) cursor->SetImageById(&kBuiltInImagePack, image);
}

void CWidget::OnPointerHover(int32_t, int32_t, int32_t, CLayer*) {
  if (hovered == 1) return;
  hovered = 1;
  SendToOwnedAncestor(static_cast<uint32_t>(WidgetMessage::kChildHover));
  ShowCursor(kHandCursorImage);
}

void CWidget::OnPointerLeave(int32_t, int32_t, int32_t, CLayer*) {
  hovered = 0;
  SendToOwnedAncestor(static_cast<uint32_t>(WidgetMessage::kChildLeave));
  ShowCursor(kPointerCursorImage);
}

namespace {

std::optional<WidgetMessage> MessageForAction(ControlActionCode action) {
  switch (action) {
    case ControlActionCode::Left:
      return WidgetMessage::kLeft;
    case ControlActionCode::Right:
      return WidgetMessage::kRight;
    case ControlActionCode::Up:
      return WidgetMessage::kUp;
    case ControlActionCode::Down:
      return WidgetMessage::kDown;
    case ControlActionCode::PageUp:
      return WidgetMessage::kPageUp;
    case ControlActionCode::PageDown:
      return WidgetMessage::kPageDown;
    case ControlActionCode::NextField:
      return WidgetMessage::kTab;
    case ControlActionCode::Home:
      return WidgetMessage::kHome;
    case ControlActionCode::End:
      return WidgetMessage::kEnd;
    default:
      return std::nullopt;
  }
}

bool PassedUp(uint32_t code) {
  return code == static_cast<uint32_t>(WidgetMessage::kRevealFocus) ||
         code == static_cast<uint32_t>(WidgetMessage::kChildFocusIn) ||
         code == static_cast<uint32_t>(WidgetMessage::kChildFocusOut);
}

}  // namespace

bool CWidget::OnKey(uint32_t action) {
  const auto message = MessageForAction(static_cast<ControlActionCode>(action));
  if (!message) return false;
  GetLayer()->PostMessageUp(static_cast<uint32_t>(*message));
  return true;
}

void CWidget::OnFocusIn() {
  focused = 1;
  LastFocusedLayer = GetLayer();
  SendToOwnedAncestor(static_cast<uint32_t>(WidgetMessage::kChildFocusIn));
}

void CWidget::OnFocusOut() {
  focused = 0;
  SendToOwnedAncestor(static_cast<uint32_t>(WidgetMessage::kChildFocusOut));
}

void CWidget::OnMessage(uint32_t code) {
  if (PassedUp(code)) SendToOwnedAncestor(code);
}

void CWidget::OnSelectedChanged() { selected = GetLayer()->selected ? 1 : 0; }

void CWidget::SetValue(PoolPtr<uint8_t> value, UINTN) { value_ = std::move(value); }

void CWidget::SetBinding(QuestionBindingRecord* binding) {
  FreeBindingRecord(binding_, binding_kind_);
  binding_ = binding;
}

void CWidget::SetState(WidgetState state) {
  state_ = state;
  GetLayer()->SetVisible(state != WidgetState::kHidden);
  GetLayer()->enabled = state == WidgetState::kNormal;
}

void CWidget::SetFocusable(bool focusable, ItemDescriptor*) { GetLayer()->focusable = focusable; }

void CWidget::UpdateFocusRegistration() {
  if (GetLayer()->focusable) BroadcastAddTarget(GetApplication(), GetLayer(), state_ == WidgetState::kNormal);
}

CHAR16 CWidget::GetKeyChar() { return GetApplication().last_key.KeyData.Key.UnicodeChar; }

uint16_t CWidget::GetKeyScanCode() { return GetApplication().last_key.KeyData.Key.ScanCode; }

KeyEventRecord* CWidget::GetKeyRecord(bool extended) {
  CApplication& app = GetApplication();
  if (extended && app.key_code == nullptr) return nullptr;
  return &app.last_key;
}

void CWidget::FindFocusTarget(int32_t kind, CLayer** out) {
  for (CKeyListener* listener : GetApplication().key_listeners) {
    if (listener != nullptr) static_cast<void>(listener->FindTarget(kind, out));
  }
}

void CWidget::MoveFocusTargets(CLayer* const* layers, int32_t count) {
  for (CKeyListener* listener : GetApplication().key_listeners) {
    if (listener != nullptr) listener->MoveTargets(layers, count);
  }
}

void CWidget::InsertFocusTargets(CLayer* anchor, CLayer* const* layers, int32_t count) {
  for (CKeyListener* listener : GetApplication().key_listeners) {
    if (listener != nullptr) listener->InsertTargets(anchor, layers, count);
  }
}

void CWidget::RemoveFocusTargets(CLayer* anchor, CLayer* const* layers, int32_t count) {
  for (CKeyListener* listener : GetApplication().key_listeners) {
    if (listener != nullptr) listener->RemoveTargets(anchor, layers, count);
  }
}

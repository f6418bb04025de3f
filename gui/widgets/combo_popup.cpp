// The combo box's popup: opening it below the combo box (or above, when
// the page has no room below), closing it, and the events of the button,
// the popup, the pointer and the keys.
#include "boot/post_keys.h"
#include "gui/application.h"
#include "gui/child_layout.h"
#include "gui/containers/page_container.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/controls/item_button.h"
#include "gui/widgets/list_box.h"

namespace {

constexpr int32_t kAboveGapFactor = 3;

CLayer* OwnedAncestor(CLayer* from) {
  for (CLayer* up = from != nullptr ? from->GetParent() : nullptr; up != nullptr; up = up->GetParent()) {
    if (up->GetOwner() != nullptr) return up;
  }
  return nullptr;
}

CComboBox* ComboOf(ItemDescriptor* context) { return reinterpret_cast<CComboBox*>(context); }

}  // namespace

// The popup opens above when its bottom would pass the bottom of the page
// or dialog area that holds the combo box (the second owned layer above).
void CComboBox::KeepPopupInside() {
  CLayer* area = OwnedAncestor(OwnedAncestor(GetLayer()));
  if (area == nullptr || keep_popup_inside_ == 0) return;
  CLayer* own = GetLayer();
  CLayer* list = popup_->GetLayer();
  const float bottom = static_cast<float>(own->GetHeight() + own->GetScreenY()) + VerticalScreenScale * 2.0F +
                       static_cast<float>(list->GetHeight());
  if (bottom <= static_cast<float>(area->GetHeight() + area->GetScreenY())) return;
  list->SetY(-list->GetHeight() - PopupGap() * kAboveGapFactor);
}

void CComboBox::OpenPopup() {
  CLayer* own = GetLayer();
  CLayer* list = popup_->GetLayer();
  list->SetX(0);
  list->SetY(own->GetHeight() + PopupGap());
  list->SetVisible(true);
  list->BringToFront();
  const int16_t current = popup_->CurrentIndex();
  if (popup_->RowCount() > 0 && popup_->text_colors[static_cast<size_t>(StateSlot::kFocused)] != 0 && current >= 0 &&
      current < popup_->RowCount()) {
    popup_->MoveFocusLook(current);
  }
  list->focusable = true;
  list->accepts_pointer = true;
  if (CLayer* holder = OwnedAncestor(own)) holder->BringToFront();
  own->BringToFront();
  KeepPopupInside();
  open_ = 1;
  PageIdleFlag = 0;
}

void CComboBox::ClosePopup() {
  const LayerRef hold(GetLayer());
  open_ = 0;
  CLayer* list = popup_->GetLayer();
  list->SetVisible(false);
  list->SendToBack();
  list->focusable = false;
  list->accepts_pointer = false;
  CLayer* parent = GetLayer()->GetParent();
  if (parent != nullptr && parent->GetLayout() != nullptr) parent->GetLayout()->ApplyOrder(parent);
  for (CLayer* up = parent; up != nullptr; up = up->GetParent()) {
    if (up->GetOwner() == nullptr) continue;
    up->DeliverMessage(static_cast<uint32_t>(WidgetMessage::kRelayout));
    up->DeliverMessage(static_cast<uint32_t>(WidgetMessage::kPopupClosed));
    break;
  }
  PageIdleFlag = 1;
}

void CComboBox::OnButtonEvent(ItemDescriptor* context, WidgetNotifyCode code, WidgetCallbackArgument) {
  CComboBox* combo = ComboOf(context);
  if (code != WidgetNotifyCode::kActivated) return;
  if (combo->IsOpen()) {
    combo->ClosePopup();
    return;
  }
  BroadcastSetFocus(GetApplication(), combo->GetLayer());
  combo->OpenPopup();
}

// The commit closes the popup first; the owner's callback may then rebuild
// the page, which keeps the combo box alive until this returns.
void CComboBox::OnListEvent(ItemDescriptor* context, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  CComboBox* combo = ComboOf(context);
  const LayerRef hold(combo->GetLayer());
  if (code == WidgetNotifyCode::kActivated) {
    if (combo->IsOpen()) combo->ClosePopup();
    if (combo->GetCallback() != nullptr) combo->GetCallback()(combo->GetCallbackContext(), code, argument);
  } else if (code == WidgetNotifyCode::kDismissed && combo->IsOpen()) {
    combo->ClosePopup();
  }
}

void CComboBox::OnClick(int32_t, int32_t, int32_t, CLayer*) {
  if (Inert()) return;
  UpdateStateColors();
  if (IsOpen()) {
    ClosePopup();
  } else {
    OpenPopup();
  }
}

// A release on a row of the open popup belongs to the row's commit.
void CComboBox::OnPointerUpOutside(int32_t, int32_t, int32_t, CLayer* hit) {
  if (Inert() || hit == nullptr || hit == button_->GetLayer()) return;
  if (IsOpen() && !hit->IsInTree(popup_->List())) ClosePopup();
}

void CComboBox::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateStateColors();
}

void CComboBox::OnFocusOut() {
  CWidget::OnFocusOut();
  if (IsOpen()) ClosePopup();
  UpdateStateColors();
}

void CComboBox::OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert() || hovered != 0) return;
  CWidget::OnPointerHover(x, y, buttons, hit);
  hovered = 1;
  UpdateStateColors();
}

void CComboBox::OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert()) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  hovered = 0;
  UpdateStateColors();
}

bool CComboBox::OnKey(uint32_t action) {
  using A = ControlActionCode;
  const auto key = static_cast<A>(action);
  if (IsOpen()) {
    if (key != A::Left && key != A::Right) return popup_->OnKey(action);
    ClosePopup();
    return true;
  }
  if (key == A::Select) {
    OpenPopup();
    return true;
  }
  if (key == A::Plus || key == A::Minus) return popup_->OnKey(action);
  return CWidget::OnKey(action);
}

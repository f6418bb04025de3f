#include "gui/widgets/controls/image_switch.h"

#include "gui/layer.h"
#include "gui/widgets/controls/state_images.h"

CImageSwitch::CImageSwitch(CLayer* parent)
    : CWidget(parent), front_(new CLayer(GetContentLayer())), back_(new CLayer(GetContentLayer())) {}

// The switch reports whether or not its layer takes the focus.
void CImageSwitch::OnClick(int32_t, int32_t, int32_t, CLayer*) {
  if (GetState() != WidgetState::kNormal) return;
  ItemDescriptor* context = GetCallbackContext();
  if (GetCallback() == nullptr || context == nullptr || context == NoDescriptor()) return;
  const LayerRef hold(GetLayer());
  GetCallback()(context, WidgetNotifyCode::kActivated, std::nullopt);
}

void CImageSwitch::OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (GetState() != WidgetState::kNormal) return;
  CWidget::OnPointerHover(x, y, buttons, hit);
  UpdateStateColors();
}

void CImageSwitch::OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (GetState() != WidgetState::kNormal) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  UpdateStateColors();
}

void CImageSwitch::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  front_->SetWidth(GetLayer()->GetWidth());
  back_->SetWidth(GetLayer()->GetWidth());
}

void CImageSwitch::OnHeightChanged() {
  CWidgetBase::OnHeightChanged();
  front_->SetHeight(GetLayer()->GetHeight());
  back_->SetHeight(GetLayer()->GetHeight());
}

void CImageSwitch::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  GetLayer()->SetImageVisible(false);
  const ImageChoice normal = PackImage(*this, StateSlot::kNormal);
  ShowImage(front_, normal);
  back_->SetImageById(&normal.source, normal.id);
  back_->SetImageVisible(false);
}

void CImageSwitch::SetState(WidgetState state) {
  CWidget::SetState(state);
  if (state != WidgetState::kHidden) UpdateStateColors();
}

void CImageSwitch::UpdateStateColors() {
  if (GetState() == WidgetState::kDisabled || hovered != 0) return;
  const ImageChoice normal = PackImage(*this, StateSlot::kNormal);
  if (normal.id != 0) ShowImage(front_, normal);
}

#include "gui/widgets/controls/image_button.h"

#include "gui/layer.h"
#include "gui/widgets/controls/state_images.h"

namespace {

constexpr uint32_t kPlainHoverGround = 0xFFFFFFFF;

}  // namespace

CImageButton::CImageButton(CLayer* parent)
    : CWidget(parent), main_(new CLayer(GetContentLayer())), hover_(new CLayer(GetContentLayer())) {}

void CImageButton::OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert() || hovered != 0) return;
  CWidget::OnPointerHover(x, y, buttons, hit);
  hovered = 1;
  UpdateStateColors();
}

void CImageButton::OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (Inert()) return;
  CWidget::OnPointerLeave(x, y, buttons, hit);
  UpdateStateColors();
}

void CImageButton::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  main_->SetWidth(GetContentLayer()->GetWidth());
  hover_->SetWidth(GetContentLayer()->GetWidth());
}

void CImageButton::OnHeightChanged() {
  CWidgetBase::OnHeightChanged();
  main_->SetHeight(GetContentLayer()->GetHeight());
  hover_->SetHeight(GetContentLayer()->GetHeight());
}

void CImageButton::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  if (StateImage(*this, StateSlot::kDisabled)) has_disabled_image = 1;
  if (StateImage(*this, StateSlot::kHovered)) {
    has_hovered_image = 1;
  } else {
    hover_->SetAlpha(0);
  }
  const uint32_t ground = background_colors[static_cast<size_t>(StateSlot::kNormal)];
  if (ground != 0) main_->SetBackgroundColor(ground);
}

void CImageButton::SetState(WidgetState state) {
  CWidget::SetState(state);
  if (state != WidgetState::kHidden) UpdateStateColors();
}

// Once shown, the hover picture stays above the main one.
void CImageButton::UpdateStateColors() {
  if (GetState() == WidgetState::kDisabled) {
    if (has_disabled_image == 0) return;
    main_->SetImageVisible(true);
    if (const auto choice = StateImage(*this, StateSlot::kDisabled)) ShowImage(main_, *choice);
    return;
  }
  if (hovered != 0) {
    if (has_hovered_image == 0) {
      if (hover_->GetBackgroundColor() != kPlainHoverGround) hover_->SetBackgroundColor(kPlainHoverGround);
      return;
    }
    hover_->SetImageVisible(true);
    if (const auto choice = StateImage(*this, StateSlot::kHovered)) ShowImage(hover_, *choice);
    return;
  }
  if (const auto choice = StateImage(*this, StateSlot::kNormal)) ShowImage(main_, *choice);
}

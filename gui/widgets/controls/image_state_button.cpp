#include "gui/widgets/controls/image_state_button.h"

#include "boot/post_keys.h"
#include "gui/layer.h"
#include "gui/widgets/controls/widget_action.h"

namespace {

uint16_t IdOf(const CWidget& widget, StateSlot slot) { return widget.images[static_cast<size_t>(slot)].id; }

}  // namespace

CImageStateButton::CImageStateButton(CLayer* parent) : CImageButton(parent), action_(new CNotifyAction(this)) {}

CImageStateButton::~CImageStateButton() { action_->Release(); }

void CImageStateButton::OnClick(int32_t, int32_t, int32_t, CLayer*) {
  if (!Inert()) Activate();
}

bool CImageStateButton::OnKey(uint32_t action) {
  if (action != static_cast<uint32_t>(ControlActionCode::Select)) return CWidget::OnKey(action);
  Activate();
  return true;
}

void CImageStateButton::OnFocusIn() {
  CWidget::OnFocusIn();
  UpdateStateColors();
}

void CImageStateButton::OnFocusOut() {
  CWidget::OnFocusOut();
  UpdateStateColors();
}

// The callback may rebuild the page and take the button with it: the
// layer, and with it the button, and the action live until this returns.
void CImageStateButton::Activate() {
  const LayerRef hold(GetLayer());
  const ActionRef action(action_);
  action.get()->Invoke(0);
  UpdateStateColors();
}

std::optional<StateButtonLook> CImageStateButton::ChooseLook() {
  const bool second = alternate != 0;
  const uint16_t normal = IdOf(*this, StateSlot::kNormal);
  const uint16_t focus = IdOf(*this, StateSlot::kFocused);
  const uint16_t hover = IdOf(*this, StateSlot::kHovered);
  const uint16_t hover_focus = IdOf(*this, StateSlot::kHoverFocus);
  if (GetState() == WidgetState::kDisabled || dimmed != 0) return StateButtonLook{second ? hover : normal, {}};
  if (hovered != 0) {
    if (has_hovered_image == 0) return std::nullopt;
    return StateButtonLook{second ? hover_focus : focus, {}};
  }
  if (focused != 0) return second ? StateButtonLook{hover, focus} : StateButtonLook{focus, {}};
  return StateButtonLook{second ? hover : normal, {}};
}

void CImageStateButton::UpdateStateColors() {
  const std::optional<StateButtonLook> look = ChooseLook();
  if (!look) return;
  const EFI_GUID pack = images[static_cast<size_t>(StateSlot::kNormal)].pack;
  if (look->main) ShowImage(MainPicture(), {pack, *look->main});
  if (look->overlay) {
    ShowImage(HoverPicture(), {pack, *look->overlay});
  } else {
    HoverPicture()->SetImageVisible(false);
  }
}

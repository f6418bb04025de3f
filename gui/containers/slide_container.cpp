#include "gui/containers/slide_container.h"

#include "boot/post_keys.h"
#include "gui/application.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/widgets/slide_container.h"

namespace {

constexpr size_t LayoutSlot(StylePropertyId id) {
  return static_cast<size_t>(id) - static_cast<size_t>(StylePropertyId::kLayoutDirection);
}

}  // namespace

CWidget* NewSlideContainer(CLayer* parent) { return new CSlideContainer(parent); }

CSlideContainer::CSlideContainer(CLayer* parent) : CWidget(parent) {
  items_ = new CLayer(GetContentLayer());
  items_->SetVisible(false);
  layout_ = new CLinearLayout(LayoutOrientation::kVertical, 0, 0);
  items_->SetLayout(layout_);
  layout_->Release();
  slide.duration_ms = kSlideMs;
  slide.easing = EaseInCubic;
  slide.client = this;
  slide.client_id = kSlideClient;
  GetLayer()->accepts_pointer = true;
}

CSlideContainer::~CSlideContainer() { ReleaseAnimationSlot(slide); }

void CSlideContainer::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  const int32_t direction = layout_values[LayoutSlot(StylePropertyId::kLayoutDirection)];
  const int32_t start = layout_values[LayoutSlot(StylePropertyId::kLayoutSpacingA)];
  const int32_t spacing = layout_values[LayoutSlot(StylePropertyId::kLayoutSpacingB)];
  if (direction == 0) {
    layout_->SetParam7(1);
    layout_->SetParam8(ScaleY(start));
    layout_->SetParam9(ScaleY(spacing));
  } else if (direction == 1) {
    layout_->SetParam7(0);
    layout_->SetParam8(ScaleX(start));
    layout_->SetParam9(ScaleX(spacing));
  }
  const auto slot = static_cast<size_t>(StateSlot::kNormal);
  if (image_files[slot] || images[slot].id != 0) {
    items_->SetImageVisible(true);
    items_->SetImageById(&images[slot].pack, images[slot].id);
  }
  items_->Relayout();
}

void CSlideContainer::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  if (items_ != nullptr) items_->SetWidth(GetContentLayer()->GetWidth());
}

void CSlideContainer::OnHeightChanged() {
  CWidgetBase::OnHeightChanged();
  if (items_ != nullptr) items_->SetHeight(GetContentLayer()->GetHeight());
}

void CSlideContainer::RegisterItems(bool enabled) {
  for (CLayer* item = items_->GetFirstChild(); item != nullptr; item = item->GetNextSibling()) {
    BroadcastAddTarget(GetApplication(), item, enabled);
  }
}

void CSlideContainer::StartSlide(bool opening) {
  const int32_t width = GetLayer()->GetWidth();
  start_x_ = opening ? home_x_ + width : home_x_;
  end_x_ = opening ? home_x_ : home_x_ + width;
  start_y_ = end_y_ = home_y_;
  opening_ = opening ? 1 : 0;
  sliding_ = 1;
  open_ = opening_;
  StartAnimation(slide);
  RegisterItems(opening);
}

// Only a rest in the top-right corner of a closed panel opens it.
void CSlideContainer::OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (sliding_ != 0 || open_ != 0) return;
  if (x < GetLayer()->GetWidth() - kSlideCorner || y > kSlideCorner) return;
  if (home_pending_ != 0) {
    home_x_ = GetLayer()->GetX();
    home_y_ = GetLayer()->GetY();
    home_pending_ = 0;
  }
  StartSlide(true);
}

void CSlideContainer::OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  const int32_t screen_x = x + (hit != nullptr ? hit->GetScreenX() : GetLayer()->GetScreenX());
  if (sliding_ != 0 || open_ == 0 || screen_x >= home_x_) return;
  StartSlide(false);
}

void CSlideContainer::OnAnimationProgress(uint32_t client_id, double eased) {
  if (client_id != kSlideClient) return CWidget::OnAnimationProgress(client_id, eased);
  CLayer* own = GetLayer();
  own->SetX(static_cast<int32_t>((end_x_ - start_x_) * eased + start_x_));
  own->SetY(static_cast<int32_t>((end_y_ - start_y_) * eased + start_y_));
  own->SetVisible(true);
  items_->SetVisible(true);
}

void CSlideContainer::OnAnimationEnd(uint32_t client_id) {
  if (client_id != kSlideClient) return;
  CLayer* own = GetLayer();
  own->SetX(home_x_);
  own->SetY(home_y_);
  sliding_ = 0;
  if (opening_ == 0) {
    own->SetVisible(false);
    items_->SetVisible(false);
  }
}

bool CSlideContainer::OnKey(uint32_t action) {
  CLayer* own = GetLayer();
  CLayer* proxy = own->GetFocusProxy();
  const auto code = static_cast<ControlActionCode>(action);
  if (proxy == nullptr || (code != ControlActionCode::Up && code != ControlActionCode::Down)) return false;
  CLayer* target = code == ControlActionCode::Up ? own->FindPrevFocusable(proxy->GetPrevSibling())
                                                 : own->FindNextFocusable(proxy->GetNextSibling());
  if (target == nullptr) return false;
  LayerRef hold(target);
  BroadcastSetFocus(GetApplication(), target);
  return true;
}

void CSlideContainer::OnMessage(uint32_t code) {
  CLayer* own = GetLayer();
  switch (static_cast<WidgetMessage>(code)) {
    case WidgetMessage::kUp:
      static_cast<void>(OnKey(static_cast<uint32_t>(ControlActionCode::Up)));
      return;
    case WidgetMessage::kDown:
      static_cast<void>(OnKey(static_cast<uint32_t>(ControlActionCode::Down)));
      return;
    case WidgetMessage::kChildFocusIn:
      own->SetFocusProxy(LastFocusedLayer);
      LastFocusedLayer = own;
      return own->PostMessageUp(code);
    default:
      own->PostMessageUp(code);
  }
}

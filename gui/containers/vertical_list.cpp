#include "gui/containers/vertical_list.h"

#include "boot/post_keys.h"
#include "gui/containers/class_identity.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"

namespace {

constexpr size_t kStartSlot =
    static_cast<size_t>(StylePropertyId::kLayoutSpacingA) - static_cast<size_t>(StylePropertyId::kLayoutDirection);
constexpr size_t kSpacingSlot =
    static_cast<size_t>(StylePropertyId::kLayoutSpacingB) - static_cast<size_t>(StylePropertyId::kLayoutDirection);

}  // namespace

CVerticalListContainer::CVerticalListContainer(CLayer* parent)
    : CVerticalListContainer(parent, ScrollAxisMode::kVertical, LayoutOrientation::kVertical) {
  SetClassId(&kVerticalListClass);
}

CVerticalListContainer::CVerticalListContainer(CLayer* parent, ScrollAxisMode mode, LayoutOrientation orientation)
    : CWidget(parent) {
  view_ = new CScrollView(GetContentLayer(), mode);
  view_->Release();
  list_ = new CLayer(view_->GetLayer());
  view_->AttachContent(list_);
  list_->auto_size = false;
  if (orientation == LayoutOrientation::kVertical) {
    list_->auto_height = true;
  } else {
    list_->auto_width = true;
  }
  layout_ = new CLinearLayout(orientation, 0, 0);
  list_->SetLayout(layout_);
  layout_->Release();
}

int32_t CVerticalListContainer::MarginY() const { return ScaleY(layout_values[kSpacingSlot]); }
int32_t CVerticalListContainer::MarginX() const { return ScaleX(layout_values[kSpacingSlot]); }

void CVerticalListContainer::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  if (view_ == nullptr) return;
  const int32_t width = GetContentLayer()->GetWidth();
  if (!list_->auto_width) list_->SetWidth(width);
  view_->GetLayer()->SetWidth(width);
}

void CVerticalListContainer::OnHeightChanged() {
  CWidgetBase::OnHeightChanged();
  if (view_ == nullptr) return;
  const int32_t height = GetContentLayer()->GetHeight();
  if (!list_->auto_height) list_->SetHeight(height);
  view_->GetLayer()->SetHeight(height);
}

void CVerticalListContainer::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  layout_->SetParam8(ScaleX(layout_values[kStartSlot]));
  layout_->SetParam9(ScaleX(layout_values[kSpacingSlot]));
  list_->Relayout();
}

void CVerticalListContainer::OnChildFocusIn() {
  CLayer* own = GetLayer();
  own->SetFocusProxy(LastFocusedLayer);
  LastFocusedLayer = own;
  own->PostMessageUp(static_cast<uint32_t>(WidgetMessage::kChildFocusIn));
  own->UpdateSelection();
}

void CVerticalListContainer::OnRelayout() {
  CLayer* own = GetLayer();
  LayerRef hold(own);
  if (CLayer* parent = own->GetParent(); parent != nullptr && parent->GetLayout() != nullptr) {
    parent->GetLayout()->ApplyOrder(parent);
    for (CLayer* up = parent; up != nullptr; up = up->GetParent()) {
      if (up->GetOwner() != nullptr) {
        up->DeliverMessage(static_cast<uint32_t>(WidgetMessage::kRelayout));
        break;
      }
    }
  }
  own->Invalidate();
}

void CVerticalListContainer::RevealFocus() {
  CLayer* focus = LastFocusedLayer;
  if (focus == nullptr || !focus->IsInTree(list_)) return;
  const CLayer* viewport = GetContentLayer();
  if (focus->GetScreenY() + focus->GetHeight() > viewport->GetScreenY() + viewport->GetHeight()) {
    ScrollToChild(list_, focus, GetContentLayer(), MarginY(), ScrollEdge::kTrailing);
  } else if (focus->GetScreenY() < viewport->GetScreenY()) {
    ScrollToChild(list_, focus, GetContentLayer(), MarginY(), ScrollEdge::kLeading);
  }
}

void CVerticalListContainer::OnMessage(uint32_t code) {
  switch (static_cast<WidgetMessage>(code)) {
    case WidgetMessage::kRelayout:
      return OnRelayout();
    case WidgetMessage::kUp:
      static_cast<void>(OnKey(static_cast<uint32_t>(ControlActionCode::Up)));
      return;
    case WidgetMessage::kDown:
      static_cast<void>(OnKey(static_cast<uint32_t>(ControlActionCode::Down)));
      return;
    case WidgetMessage::kPageUp:
      static_cast<void>(OnKey(static_cast<uint32_t>(ControlActionCode::PageUp)));
      return;
    case WidgetMessage::kPageDown:
      static_cast<void>(OnKey(static_cast<uint32_t>(ControlActionCode::PageDown)));
      return;
    case WidgetMessage::kHome:
      static_cast<void>(OnKey(static_cast<uint32_t>(ControlActionCode::Home)));
      return;
    case WidgetMessage::kEnd:
      static_cast<void>(OnKey(static_cast<uint32_t>(ControlActionCode::End)));
      return;
    case WidgetMessage::kRevealFocus:
      return RevealFocus();
    case WidgetMessage::kChildFocusIn:
      return OnChildFocusIn();
    case WidgetMessage::kChildFocusOut:
      return;
    default:
      GetLayer()->PostMessageUp(code);
  }
}

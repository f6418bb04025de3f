#include "gui/containers/horizontal_list.h"

#include "boot/post_keys.h"
#include "gui/application.h"
#include "gui/containers/class_identity.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"

namespace {

constexpr size_t kSpacingSlot =
    static_cast<size_t>(StylePropertyId::kLayoutSpacingB) - static_cast<size_t>(StylePropertyId::kLayoutDirection);

int32_t Right(const CLayer* layer) { return layer->GetScreenX() + layer->GetWidth(); }

}  // namespace

CHorizontalListContainer::CHorizontalListContainer(CLayer* parent)
    : CVerticalListContainer(parent, ScrollAxisMode::kHorizontal, LayoutOrientation::kHorizontal) {
  SetClassId(&kHorizontalListClass);
  GetChildLayer()->auto_size = true;
}

int32_t CHorizontalListContainer::Margin() const { return ScaleX(layout_values[kSpacingSlot]); }

void CHorizontalListContainer::ApplyProperties(const StylePropertyList* list) {
  CVerticalListContainer::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) {
    const std::span<const uint8_t> bytes = node->Bytes();
    if (bytes.empty()) continue;
    if (node->id == static_cast<uint32_t>(HorizontalListProperty::kActivateFocused)) activate_on_focus = bytes[0];
    if (node->id == static_cast<uint32_t>(HorizontalListProperty::kNoWrap)) no_wrap = bytes[0];
  }
}

void CHorizontalListContainer::ScrollTo(CLayer* item, ScrollEdge edge) {
  AnimateScrollToChild(GetChildLayer(), item, GetContentLayer(), Margin(), ScrollAxis::kHorizontal, edge);
}

// The focus moves first; an item that activates on focus gets enter once.
void CHorizontalListContainer::FocusItem(CLayer* item, bool activate) {
  LayerRef hold(item);
  BroadcastSetFocus(GetApplication(), item);
  if (activate && activate_on_focus != 0 && item->GetOwner() != nullptr) {
    static_cast<void>(item->GetOwner()->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  }
}

bool CHorizontalListContainer::Step(bool forward) {
  CLayer* own = GetLayer();
  CLayer* proxy = own->GetFocusProxy();
  if (proxy == nullptr) return false;
  CLayer* target =
      forward ? own->FindNextFocusable(proxy->GetNextSibling()) : own->FindPrevFocusable(proxy->GetPrevSibling());
  bool wrapped = false;
  if (target == nullptr) {
    if (no_wrap != 0) {
      if (!forward) own->PostMessageUp(static_cast<uint32_t>(WidgetMessage::kLeft));
      return false;
    }
    CLayer* row = proxy->GetParent();
    target = forward ? own->FindNextFocusable(row->GetFirstChild()) : own->FindPrevFocusable(row->GetLastChild());
    if (target == nullptr) return false;
    wrapped = true;
  }
  const CLayer* viewport = GetContentLayer();
  if (target->IsInTree(GetChildLayer())) {
    const bool past_left = target->GetScreenX() < viewport->GetScreenX();
    const bool past_right = Right(target) > Right(viewport);
    if (forward != wrapped ? past_right : past_left) {
      ScrollTo(target, forward != wrapped ? ScrollEdge::kTrailing : ScrollEdge::kLeading);
    }
  }
  FocusItem(target, true);
  return true;
}

bool CHorizontalListContainer::Jump(bool home) {
  CLayer* target = nullptr;
  FindFocusTarget(static_cast<int32_t>(home ? FocusSearch::kOldestEnabled : FocusSearch::kNewestEnabled), &target);
  if (target == nullptr) return false;
  FocusItem(target, false);
  CLayer* first = GetChildLayer()->GetFirstChild();
  if (home && first != nullptr && first->GetScreenX() < GetContentLayer()->GetScreenX()) {
    ScrollTo(first, ScrollEdge::kLeading);
  }
  if (!home && target->IsInTree(GetChildLayer()) && Right(target) > Right(GetContentLayer())) {
    ScrollTo(target, ScrollEdge::kTrailing);
  }
  return true;
}

bool CHorizontalListContainer::OnKey(uint32_t action) {
  LayerRef hold(GetLayer());
  switch (static_cast<ControlActionCode>(action)) {
    case ControlActionCode::Left:
    case ControlActionCode::Up:
      return Step(false);
    case ControlActionCode::Right:
    case ControlActionCode::Down:
      return Step(true);
    case ControlActionCode::Home:
      return Jump(true);
    case ControlActionCode::End:
      return Jump(false);
    default:
      return false;
  }
}

void CHorizontalListContainer::OnMessage(uint32_t code) {
  CLayer* own = GetLayer();
  switch (static_cast<WidgetMessage>(code)) {
    case WidgetMessage::kLeft:
      static_cast<void>(OnKey(static_cast<uint32_t>(ControlActionCode::Left)));
      return;
    case WidgetMessage::kRight:
      static_cast<void>(OnKey(static_cast<uint32_t>(ControlActionCode::Right)));
      return;
    case WidgetMessage::kChildFocusIn:
      own->SetFocusProxy(LastFocusedLayer);
      LastFocusedLayer = own;
      own->PostMessageUp(code);
      own->UpdateSelection();
      return;
    default:
      own->PostMessageUp(code);
  }
}

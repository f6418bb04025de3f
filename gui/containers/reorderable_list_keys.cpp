// The reorderable list's keys and messages: the arrows step the focus along
// the list and keep the new item in view, passing the step up at either end;
// home and end jump. A list that is neither vertical nor horizontal moves
// the focus without scrolling.
#include "boot/post_keys.h"
#include "gui/application.h"
#include "gui/containers/reorderable_list.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"

namespace {

using Message = WidgetMessage;

constexpr size_t kSpacingSlot =
    static_cast<size_t>(StylePropertyId::kLayoutSpacingB) - static_cast<size_t>(StylePropertyId::kLayoutDirection);

int32_t Leading(const CLayer* layer, ScrollAxis axis) {
  return axis == ScrollAxis::kVertical ? layer->GetScreenY() : layer->GetScreenX();
}

int32_t Trailing(const CLayer* layer, ScrollAxis axis) {
  return axis == ScrollAxis::kVertical ? layer->GetScreenY() + layer->GetHeight()
                                       : layer->GetScreenX() + layer->GetWidth();
}

}  // namespace

bool CScrollFlowContainer::Across(ScrollAxis* axis) const {
  switch (Direction()) {
    case ListDirection::kVertical:
      *axis = ScrollAxis::kVertical;
      return true;
    case ListDirection::kHorizontal:
      *axis = ScrollAxis::kHorizontal;
      return true;
    default:
      return false;
  }
}

int32_t CScrollFlowContainer::ArrowMargin() const {
  const int32_t spacing = layout_values[kSpacingSlot];
  return Direction() == ListDirection::kVertical ? ScaleY(spacing) : ScaleX(spacing);
}

int32_t CScrollFlowContainer::EndMargin() const { return ScaleX(layout_values[kSpacingSlot]); }

void CScrollFlowContainer::ScrollTo(CLayer* item, ScrollEdge edge, int32_t margin) {
  ScrollAxis axis{};
  if (Across(&axis)) AnimateScrollToChild(row_, item, GetContentLayer(), margin, axis, edge);
}

// The focus handlers may take the item out of the tree: it is held.
void CScrollFlowContainer::FocusItem(CLayer* item) {
  const LayerRef hold(item);
  BroadcastSetFocus(GetApplication(), item);
}

// Without a focus proxy no item of the list has had the focus: nothing to
// step from.
bool CScrollFlowContainer::Step(bool forward) {
  CLayer* own = GetLayer();
  CLayer* proxy = own->GetFocusProxy();
  if (proxy == nullptr) return false;
  CLayer* target =
      forward ? own->FindNextFocusable(proxy->GetNextSibling()) : own->FindPrevFocusable(proxy->GetPrevSibling());
  if (target == nullptr) {
    if (pass_up_at_ends != 0) own->PostMessageUp(static_cast<uint32_t>(forward ? Message::kDown : Message::kUp));
    return true;
  }
  ScrollAxis axis{};
  if (Across(&axis) && target->IsInTree(row_)) {
    const CLayer* view = GetContentLayer();
    if (forward && Trailing(target, axis) > Trailing(view, axis)) {
      ScrollTo(target, ScrollEdge::kTrailing, ArrowMargin());
    } else if (!forward && Leading(target, axis) < Leading(view, axis)) {
      ScrollTo(target, ScrollEdge::kLeading, ArrowMargin());
    }
  }
  FocusItem(target);
  return true;
}

bool CScrollFlowContainer::Jump(bool home) {
  CLayer* target = nullptr;
  FindFocusTarget(static_cast<int32_t>(home ? FocusSearch::kOldestEnabled : FocusSearch::kNewestEnabled), &target);
  if (target == nullptr) return false;
  FocusItem(target);
  ScrollAxis axis{};
  if (!Across(&axis)) return true;
  const CLayer* view = GetContentLayer();
  if (home) {
    if (CLayer* first = row_->GetFirstChild(); first != nullptr && Leading(first, axis) < Leading(view, axis)) {
      ScrollTo(first, ScrollEdge::kLeading, EndMargin());
    }
  } else if (target->IsInTree(row_) && Trailing(target, axis) > Trailing(view, axis)) {
    ScrollTo(target, ScrollEdge::kTrailing, EndMargin());
  }
  return true;
}

bool CScrollFlowContainer::OnKey(uint32_t action) {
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

void CScrollFlowContainer::OnMessage(uint32_t code) {
  CLayer* own = GetLayer();
  const LayerRef hold(own);
  const bool vertical = Direction() == ListDirection::kVertical;
  const auto key = [&](ControlActionCode action) { static_cast<void>(OnKey(static_cast<uint32_t>(action))); };
  switch (static_cast<Message>(code)) {
    case Message::kLeft:
    case Message::kRight:
      if (vertical) return own->PostMessageUp(code);
      return key(code == static_cast<uint32_t>(Message::kLeft) ? ControlActionCode::Left : ControlActionCode::Right);
    case Message::kUp:
    case Message::kDown:
      if (!vertical) return own->PostMessageUp(code);
      return key(code == static_cast<uint32_t>(Message::kUp) ? ControlActionCode::Up : ControlActionCode::Down);
    case Message::kPageUp:
    case Message::kPageDown:
      if (!vertical) return own->PostMessageUp(code);
      return key(code == static_cast<uint32_t>(Message::kPageUp) ? ControlActionCode::PageUp
                                                                 : ControlActionCode::PageDown);
    case Message::kHome:
    case Message::kEnd:
      if (!vertical) return own->PostMessageUp(code);
      return key(code == static_cast<uint32_t>(Message::kHome) ? ControlActionCode::Home : ControlActionCode::End);
    case Message::kChildFocusIn:
      own->SetFocusProxy(LastFocusedLayer);
      LastFocusedLayer = own;
      own->PostMessageUp(code);
      own->UpdateSelection();
      return;
    case Message::kChildFocusOut:
      return;
    default:
      own->PostMessageUp(code);
  }
}

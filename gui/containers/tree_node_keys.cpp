// Walking a tree in pre-order over its visible nodes, and the node's keys
// and messages.
#include "boot/post_keys.h"
#include "gui/application.h"
#include "gui/containers/class_identity.h"
#include "gui/containers/tree_node.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/update_queue.h"

namespace {

// A null result means that the layer is not a tree node; the walks rely on this to step over
// titles and other widgets.
CTreeNodeContainer* TreeNodeOf(CLayer* layer) {
  CObject* owner = layer != nullptr ? layer->GetOwner() : nullptr;
  return owner != nullptr && owner->IsClass(&kTreeNodeClass) ? static_cast<CTreeNodeContainer*>(owner) : nullptr;
}

// A node counts for navigation only if it is in the normal state, visible and of non-zero height.
bool IsShownNode(CLayer* layer) {
  const CTreeNodeContainer* node = TreeNodeOf(layer);
  return node != nullptr && !node->HiddenForGood() && layer->GetHeight() != 0 && layer->GetVisible();
}

// The tree node whose child layer holds `layer`.
CTreeNodeContainer* NodeAbove(CLayer* layer) {
  for (CLayer* up = layer->GetParent(); up != nullptr; up = up->GetParent()) {
    if (CTreeNodeContainer* node = TreeNodeOf(up)) return node;
  }
  return nullptr;
}

// The given layer is itself a candidate, so callers that want a later one pass its next sibling.
CLayer* FirstShownFrom(CLayer* layer) {
  for (; layer != nullptr; layer = layer->GetNextSibling()) {
    if (IsShownNode(layer)) return layer;
  }
  return nullptr;
}

// Tells whether a walk may go down into the node. The count includes hidden entries and widgets
// that are not nodes, so a walk may still find nothing inside; a true result does guarantee at
// least one order entry.
bool HasSubNodes(const CTreeNodeContainer* node) {
  return node->Expanded() && node->expandable != 0 && !node->HiddenForGood() && node->TreeLayout()->ChildCount() > 0;
}

// The layer is held because focus handlers may remove it during the broadcast.
void Focus(CLayer* layer) {
  LayerRef hold(layer);
  BroadcastSetFocus(GetApplication(), layer);
}

}  // namespace

// Tries the sub-nodes, then the later siblings, then climbs. After A with sub-nodes A1 and A2 and
// a sibling B, the steps are A1, A2, B and null. With continuation set, the starting node's
// sub-nodes are skipped.
CLayer* FindNextTreeNode(CTreeNodeContainer* node, bool continuation) {
  // Set after each climb, because the sub-nodes of the node above have just been passed and
  // entering them again would loop.
  for (CTreeNodeContainer* at = node; at != nullptr; continuation = true) {
    if (!continuation && HasSubNodes(at)) {
      if (CLayer* found = FirstShownFrom(at->TreeLayout()->Order().Entries()[0])) return found;
    }
    if (CLayer* found = FirstShownFrom(at->GetLayer()->GetNextSibling())) return found;
    at = NodeAbove(at->GetLayer());
  }
  return nullptr;
}

// Mirrors the forward walk: from B it enters the expanded A before it and returns A2, and from A1
// it finds only the title and returns A. With continuation set, the starting layer is itself a
// candidate.
CLayer* FindPrevTreeNode(CLayer* from, bool continuation) {
  for (CLayer* candidate = continuation ? from : from->GetPrevSibling(); candidate != nullptr;
       candidate = candidate->GetPrevSibling()) {
    if (!IsShownNode(candidate)) continue;
    const CTreeNodeContainer* node = TreeNodeOf(candidate);
    if (!HasSubNodes(node)) return candidate;
    const auto entries = node->TreeLayout()->Order().Entries();
    // The recursion starts at the last entry and looks for the deepest last node. If no entry is
    // shown it climbs back to the candidate itself.
    CLayer* deeper = FindPrevTreeNode(entries[entries.size() - 1], true);
    return deeper != nullptr ? deeper : candidate;
  }
  CTreeNodeContainer* above = NodeAbove(from);
  return above != nullptr ? above->GetLayer() : nullptr;
}

// Focuses node after node, letting each reveal take effect, until the list
// has moved by a viewport or the tree ends.
void CTreeNodeContainer::PageBy(bool up) {
  CWidget* list = FindEnclosingVerticalList(this);
  if (list == nullptr) return;
  CLayer* content = list->GetChildLayer();
  const CLayer* viewport = list->GetContentLayer();
  // The distance is what is left to scroll, at most one viewport. With content 600 high at -50 in
  // a viewport of 200, going up gives 50 and going down gives min(350, 200) = 200.
  const int32_t distance =
      up ? std::min(-content->GetY(), viewport->GetHeight())
         : std::min(content->GetY() + content->GetHeight() - viewport->GetHeight(), viewport->GetHeight());
  if (distance <= 0) return;
  const int32_t start = content->GetY();
  LayerRef hold_content(content);
  CLayer* at = GetLayer();
  // The distance moved has no sign, so one loop serves both directions.
  const auto moved = [&] { return content->GetY() > start ? content->GetY() - start : start - content->GetY(); };
  while (moved() < distance) {
    CTreeNodeContainer* node = TreeNodeOf(at);
    CLayer* next = up ? FindPrevTreeNode(at, false) : (node != nullptr ? FindNextTreeNode(node, false) : nullptr);
    if (next == nullptr) return;
    Focus(next);
    // Pending updates must run before the next step, because the reveal in OnFocusIn compares
    // screen positions that the last move has changed.
    ProcessUpdateQueue(GetUpdateQueue());
    at = next;
  }
}

bool CTreeNodeContainer::OnKey(uint32_t action) {
  // Collapsing, focusing and activating all run other handlers, so the layer is held for the whole
  // call.
  LayerRef hold(GetLayer());
  switch (static_cast<ControlActionCode>(action)) {
    case ControlActionCode::Left:
      // A node that cannot expand leaves the arrow to the base class. An expandable one consumes
      // it even if it is already in the requested state.
      if (expandable == 0) return CWidget::OnKey(action);
      Collapse();
      return true;
    case ControlActionCode::Right:
      if (expandable == 0) return CWidget::OnKey(action);
      Expand();
      return true;
    case ControlActionCode::Up:
    case ControlActionCode::Down: {
      const bool up = static_cast<ControlActionCode>(action) == ControlActionCode::Up;
      if (CLayer* next = up ? FindPrevTreeNode(GetLayer(), false) : FindNextTreeNode(this, false)) Focus(next);
      // The key counts as handled even at either end of the tree, where the focus stays put.
      return true;
    }
    case ControlActionCode::PageUp:
      PageBy(true);
      return true;
    case ControlActionCode::PageDown:
      PageBy(false);
      return true;
    case ControlActionCode::NextField:
      // Tab is not handled in the tree; it goes up as a message, so that a container above can
      // decide where the focus moves.
      GetLayer()->PostMessageUp(static_cast<uint32_t>(WidgetMessage::kTab));
      return true;
    case ControlActionCode::Select:
      NotifyActivated();
      return true;
    default:
      return false;
  }
}

void CTreeNodeContainer::OnChildFocusIn() {
  CLayer* own = GetLayer();
  // The index is looked up while LastFocusedLayer still names the sub-node; two lines further it
  // is replaced by this layer, so that the next ancestor sees this node as its focused child.
  layout_->focused_index = layout_->Order().IndexOf(LastFocusedLayer, layout_->ChildCount());
  own->SetFocusProxy(LastFocusedLayer);
  LastFocusedLayer = own;
  own->PostMessageUp(static_cast<uint32_t>(WidgetMessage::kChildFocusIn));
}

void CTreeNodeContainer::OnRelayout() {
  CLayer* parent = GetLayer()->GetParent();
  if (parent == nullptr || parent->GetLayout() == nullptr) return;
  LayerRef hold(GetLayer());
  // Puts this node in its ordered place first, then hands the message to the nearest owner above,
  // so that each level can reorder in turn.
  parent->GetLayout()->ApplyOrder(parent);
  for (CLayer* up = parent; up != nullptr; up = up->GetParent()) {
    if (up->GetOwner() != nullptr) return up->DeliverMessage(static_cast<uint32_t>(WidgetMessage::kRelayout));
  }
}

// Collapse and expand requests from the list: the first visible row of the
// list runs its focus handler first.
void CTreeNodeContainer::FromList(uint32_t code) {
  if (CWidget* list = FindEnclosingVerticalList(this)) {
    CLayer* first = list->GetChildLayer()->GetFirstChild();
    while (first != nullptr && !first->GetVisible()) first = first->GetNextSibling();
    // Calling the handler directly scrolls the row into view if needed, without a focus broadcast.
    if (first == GetLayer()) first->OnFocusIn();
  }
  // OnMessage passes only the collapse and expand codes here, so anything else means expand.
  if (code == static_cast<uint32_t>(WidgetMessage::kCollapse)) {
    Collapse();
  } else {
    Expand();
  }
  GetLayer()->Invalidate();
}

// Up and down take the same path as the keys. Reveal and tab requests go to the parent, and codes
// without a case end here and are not passed on.
void CTreeNodeContainer::OnMessage(uint32_t code) {
  switch (static_cast<WidgetMessage>(code)) {
    case WidgetMessage::kRelayout:
      return OnRelayout();
    case WidgetMessage::kUp:
      static_cast<void>(OnKey(static_cast<uint32_t>(ControlActionCode::Up)));
      return;
    case WidgetMessage::kDown:
      static_cast<void>(OnKey(static_cast<uint32_t>(ControlActionCode::Down)));
      return;
    case WidgetMessage::kRevealFocus:
    case WidgetMessage::kTab:
      return GetLayer()->PostMessageUp(code);
    case WidgetMessage::kCollapse:
    case WidgetMessage::kExpand:
      return FromList(code);
    case WidgetMessage::kChildFocusIn:
      return OnChildFocusIn();
    default:
      return;
  }
}

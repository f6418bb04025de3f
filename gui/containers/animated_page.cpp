/*
 * Adds two things to the page container: a transition that moves the page's layer, and focus that
 * circles among its children. Progress calls interpolate between the start and end positions, and
 * the end call puts the layer at its final position. Arrow and tab messages start a walk from the
 * focus proxy, which ends at the first focusable layer found.
 */
#include "gui/containers/animated_page.h"

#include "gui/application.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"

CAnimatedPageContainer::CAnimatedPageContainer(CLayer* parent) : CPageContainer(parent) {
  second.duration_ms = kPageTransitionMs;
  second.easing = EaseInCubic;
  second.client = this;
  second.client_id = kTransitionClient;
}

// The tick timer goes with the base; the second animation leaves its slot.
CAnimatedPageContainer::~CAnimatedPageContainer() { ReleaseAnimationSlot(second); }

// Every animation of the page, the transition included, places the layer.
void CAnimatedPageContainer::OnAnimationProgress(uint32_t client_id, double eased) {
  if (client_id != kTransitionClient) return CPageContainer::OnAnimationProgress(client_id, eased);
  CLayer* own = GetLayer();
  // Linear between the two ends, with the fraction cut off: from 100 to 40 at an eased value of
  // 0.5 gives 70.
  own->SetX(static_cast<int32_t>((to_x - from_x) * eased + from_x));
  own->SetY(static_cast<int32_t>((to_y - from_y) * eased + from_y));
}

void CAnimatedPageContainer::OnAnimationEnd(uint32_t client_id) {
  if (client_id != kTransitionClient) return;
  // The final position is a field of its own and need not equal the end position of the
  // interpolation.
  GetLayer()->SetX(final_x);
  GetLayer()->SetY(final_y);
  animating = 0;
}

// From the child beside the focus proxy round the children once.
void CAnimatedPageContainer::Circle(bool forward) {
  CLayer* own = GetLayer();
  CLayer* proxy = own->GetFocusProxy();
  if (proxy == nullptr) return;
  const auto step = [&](CLayer* layer) {
    CLayer* next = forward ? layer->GetNextSibling() : layer->GetPrevSibling();
    return next != nullptr ? next : (forward ? own->GetFirstChild() : own->GetLastChild());
  };
  // Bounded by both child lists, for a proxy that is not a direct child.
  const auto count = [](const CLayer* parent) {
    int32_t n = 0;
    for (const CLayer* c = parent != nullptr ? parent->GetFirstChild() : nullptr; c != nullptr;
         c = c->GetNextSibling()) {
      ++n;
    }
    return n;
  };
  // Without the bound, a proxy deeper in the tree would never be met again: the steps leave its
  // siblings, wrap to this layer's children and stay there.
  const int32_t bound = count(own) + count(proxy->GetParent()) + 1;
  CLayer* child = step(proxy);
  for (int32_t seen = 0; child != nullptr && seen < bound; ++seen, child = step(child)) {
    if (child->GetVisible()) {
      if (CLayer* found = forward ? own->FindNextFocusable(child) : own->FindPrevFocusable(child)) {
        LayerRef hold(found);
        BroadcastSetFocus(GetApplication(), found);
        return;
      }
    }
    // Tested after the search, so the proxy itself is the last candidate before the walk gives up.
    if (child == proxy) return;
  }
}

void CAnimatedPageContainer::OnMessage(uint32_t code) {
  // Holds the page's own layer until the message is handled, since a focus change can run other
  // handlers.
  LayerRef hold(GetLayer());
  switch (static_cast<WidgetMessage>(code)) {
    case WidgetMessage::kLeft:
    case WidgetMessage::kUp:
      return Circle(false);
    case WidgetMessage::kRight:
    case WidgetMessage::kDown:
    case WidgetMessage::kTab:
      return Circle(true);
    case WidgetMessage::kChildFocusIn:
      return RecordFocusPath(true);
    default:
      return;
  }
}

// How a page moves the focus on the navigation messages of its children,
// by its navigation mode, and the main setup page's own messages.
#include "gui/compositor.h"
#include "gui/containers/class_identity.h"
#include "gui/containers/page_container.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"

namespace {

enum class Move : uint8_t { kPrevious, kNext, kDropped, kPassedUp };

struct ModeRule {
  Move up;
  Move down;
  bool wraps;        // at either end of a nested page
  bool never_wraps;  // not even at the top level
  bool tab_cycles;
  bool consumes_at_end;
  bool passes_all;
};

constexpr ModeRule RuleOf(int32_t mode) {
  switch (mode) {
    case 0:
      return {Move::kPrevious, Move::kNext, true, false, false, false, false};
    case 1:
      return {Move::kPrevious, Move::kNext, false, false, false, false, false};
    case 3:
      return {Move::kDropped, Move::kPassedUp, true, false, false, false, false};
    case 4:
      return {Move::kPassedUp, Move::kDropped, true, false, false, false, false};
    case 5:
      return {Move::kPassedUp, Move::kPassedUp, true, false, false, false, false};
    case 6:
      return {Move::kDropped, Move::kDropped, false, false, false, true, false};
    case 7:
      return {Move::kPassedUp, Move::kPassedUp, false, false, false, false, true};
    default:  // 2 and 8 to 255
      return {Move::kDropped, Move::kDropped, false, true, true, false, false};
  }
}

Move MoveFor(const ModeRule& rule, WidgetMessage message) {
  switch (message) {
    case WidgetMessage::kUp:
      return rule.up;
    case WidgetMessage::kDown:
      return rule.down;
    case WidgetMessage::kLeft:
      return Move::kPrevious;
    case WidgetMessage::kRight:
      return Move::kNext;
    case WidgetMessage::kTab:
      return rule.tab_cycles ? Move::kNext : Move::kPassedUp;
    default:
      return Move::kDropped;
  }
}

bool IsNavigation(uint32_t code) {
  switch (static_cast<WidgetMessage>(code)) {
    case WidgetMessage::kUp:
    case WidgetMessage::kDown:
    case WidgetMessage::kLeft:
    case WidgetMessage::kRight:
    case WidgetMessage::kTab:
      return true;
    default:
      return false;
  }
}

bool Unplaced(CLayer* layer) { return layer == GetCompositor().root_layer || layer->GetParent() == nullptr; }

}  // namespace

void CPageContainer::Navigate(uint32_t code) {
  const ModeRule rule = RuleOf(navigation_mode);
  CLayer* own = GetLayer();
  if (rule.passes_all) return own->PostMessageUp(code);
  const Move move = MoveFor(rule, static_cast<WidgetMessage>(code));
  if (move == Move::kDropped) return;
  if (move == Move::kPassedUp) return own->PostMessageUp(code);
  const bool tab = static_cast<WidgetMessage>(code) == WidgetMessage::kTab;
  const bool wrap = tab || (!rule.never_wraps && (rule.wraps || IsTopLevel()));
  if (StepFocus(move == Move::kNext, wrap)) return;
  if (rule.consumes_at_end || own->GetFocusProxy() == nullptr) return;
  own->PostMessageUp(code);
}

void CPageContainer::OnMessage(uint32_t code) {
  CLayer* own = GetLayer();
  if (Unplaced(own)) return;
  LayerRef hold(own);
  if (IsNavigation(code)) return Navigate(code);
  switch (static_cast<WidgetMessage>(code)) {
    case WidgetMessage::kChildFocusIn: {
      const int32_t mode = navigation_mode;
      if (mode == 7) return own->PostMessageUp(code);
      return RecordFocusPath(mode <= 1 || (mode >= 3 && mode <= 6));
    }
    case WidgetMessage::kPopupClosed:
      own->Invalidate();
      return own->PostMessageUp(code);
    default:
      return;
  }
}

CNorvSetupPageContainer::CNorvSetupPageContainer(CLayer* parent) : CPageContainer(parent) {
  SetClassId(&kNorvSetupPageClass);
}

void CNorvSetupPageContainer::OnMessage(uint32_t code) {
  CLayer* own = GetLayer();
  if (own == GetCompositor().root_layer || own->GetParent() == nullptr) return;
  LayerRef hold(own);
  switch (static_cast<WidgetMessage>(code)) {
    case WidgetMessage::kLeft:
    case WidgetMessage::kRight:
      for (CLayer* child = own->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        CObject* owner = child->GetOwner();
        if (owner == nullptr || !owner->IsClass(&kHorizontalListClass)) continue;
        const bool left = static_cast<WidgetMessage>(code) == WidgetMessage::kLeft;
        static_cast<void>(owner->OnKey(left ? 1U : 2U));
        return;
      }
      return;
    case WidgetMessage::kTab:
      return own->PostMessageUp(code);
    case WidgetMessage::kChildFocusIn:
      RecordFocusPath(true);
      break;
    default:
      return;
  }
  // The item that took the focus inside a sub-page is told to the front end.
  CLayer* proxy = own->GetFocusProxy();
  if (proxy == nullptr || proxy->GetOwner() == nullptr || !proxy->GetOwner()->IsClass(&kPageContainerClass)) return;
  CLayer* end = proxy;
  while (end->GetFocusProxy() != nullptr && end->GetFocusProxy() != end) end = end->GetFocusProxy();
  auto* focused = static_cast<CWidget*>(end->GetOwner());
  WidgetCallback callback = GetCallback();
  if (focused != nullptr && callback != nullptr) {
    callback(focused->GetCallbackContext(), WidgetNotifyCode::kSubPageFocus, {});
  }
}

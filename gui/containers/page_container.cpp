#include "gui/containers/page_container.h"

#include "boot/post_keys.h"
#include "gui/application.h"
#include "gui/compositor.h"
#include "gui/containers/class_identity.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"

constinit uint8_t PageIdleFlag = 1;
constinit const ClassIdentityCell kNorvSetupPageClass{"CNorvSetupPageContainer"};

namespace {

constexpr double kOpaque = 255.0;

void Focus(CLayer* layer) {
  LayerRef hold(layer);
  BroadcastSetFocus(GetApplication(), layer);
}

}  // namespace

CPageContainer::CPageContainer(CLayer* parent) : CWidget(parent) {
  SetClassId(&kPageContainerClass);
  transition.duration_ms = kPageTransitionMs;
  transition.easing = EaseInCubic;
  transition.client = this;
  transition.client_id = kTransitionClient;
}

CPageContainer::~CPageContainer() {
  ReleaseAnimationSlot(transition);
  StopCallbackTimer(tick_timer_, this);
}

void CPageContainer::ReplaceTickTimer(int32_t period) {
  StopCallbackTimer(tick_timer_, this);
  tick_timer_ = period > 0 ? AddCallbackTimer(GetTimerService(), this, period) : 0;
}

void CPageContainer::ApplyPageProperty(const StylePropertyList& node) {
  const std::span<const uint8_t> bytes = node.Bytes();
  if (bytes.empty()) return;
  switch (static_cast<PageProperty>(node.id)) {
    case PageProperty::kNavigationMode:
      navigation_mode = bytes[0];
      break;
    case PageProperty::kTickPeriod:
      ReplaceTickTimer(bytes[0]);
      break;
    case PageProperty::kClipContent:
      GetContentLayer()->clip_children = true;
      GetLayer()->clip_children = true;
      break;
  }
}

void CPageContainer::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  for (const StylePropertyList* node = list; node != nullptr; node = node->next) ApplyPageProperty(*node);
}

void CPageContainer::OnTimerTick() {
  if (WidgetCallback callback = GetCallback()) callback(GetCallbackContext(), WidgetNotifyCode::kPageTick, {});
}

void CPageContainer::StartTransition() {
  transition.running = 0;
  CLayer* own = GetLayer();
  if (remembered_x == -1) remembered_x = own->GetX();
  if (remembered_y == -1) remembered_y = own->GetY();
  home_x = remembered_x;
  home_y = remembered_y;
  start_x = home_x + own->GetWidth();
  start_y = home_y;
  end_x = home_x;
  end_y = home_y;
  if (fade != 0) own->SetVisible(true);
  StartAnimation(transition);
  PageIdleFlag = 0;
}

void CPageContainer::OnAnimationProgress(uint32_t client_id, double eased) {
  if (client_id != kTransitionClient) return CWidget::OnAnimationProgress(client_id, eased);
  CLayer* own = GetLayer();
  if (fade != 0) {
    own->SetAlpha(static_cast<uint8_t>((1.0 - eased) * kOpaque));
    return;
  }
  own->SetX(static_cast<int32_t>((end_x - start_x) * eased + start_x));
  own->SetY(static_cast<int32_t>((end_y - start_y) * eased + start_y));
}

void CPageContainer::OnAnimationEnd(uint32_t client_id) {
  if (client_id != kTransitionClient) return;
  CLayer* own = GetLayer();
  if (fade != 0) {
    own->SetAlpha(static_cast<uint8_t>(kOpaque));
    own->SetVisible(false);
    fade = 0;
  } else {
    own->SetX(home_x);
    own->SetY(home_y);
  }
  PageIdleFlag = 1;
}

bool CPageContainer::OnKey(uint32_t action) {
  LayerRef hold(GetLayer());
  CLayer* target = nullptr;
  switch (static_cast<ControlActionCode>(action)) {
    case ControlActionCode::Left:
    case ControlActionCode::Up:
      FindFocusTarget(static_cast<int32_t>(FocusSearch::kPrevious), &target);
      if (target == nullptr) FindFocusTarget(static_cast<int32_t>(FocusSearch::kNewest), &target);
      break;
    case ControlActionCode::Right:
    case ControlActionCode::Down:
    case ControlActionCode::NextField:
      FindFocusTarget(static_cast<int32_t>(FocusSearch::kNext), &target);
      if (target == nullptr) FindFocusTarget(static_cast<int32_t>(FocusSearch::kOldest), &target);
      break;
    case ControlActionCode::Home:
      BroadcastFocusFirst(GetApplication());
      return true;
    case ControlActionCode::End:
      FindFocusTarget(static_cast<int32_t>(FocusSearch::kNewestEnabled), &target);
      if (target != nullptr) {
        Focus(target);
        LayerRef hold_target(target);
        for (CLayer* up = target->GetParent(); up != nullptr && up != GetLayer(); up = up->GetParent()) {
          if (up->GetOwner() != nullptr && up->GetOwner()->OnKey(action)) break;
        }
        return true;
      }
      break;
    default:
      break;
  }
  if (target != nullptr) {
    Focus(target);
    return true;
  }
  return key_handler != nullptr && key_handler(GetCallbackContext(), action);
}

bool CPageContainer::IsTopLevel() {
  for (CLayer* up = GetLayer()->GetParent(); up != nullptr; up = up->GetParent()) {
    if (up->GetOwner() != nullptr) return up == GetCompositor().root_layer;
  }
  return GetLayer()->GetParent() == GetCompositor().root_layer;
}

bool CPageContainer::StepFocus(bool forward, bool wrap) {
  CLayer* own = GetLayer();
  CLayer* proxy = own->GetFocusProxy();
  if (proxy == nullptr) return false;
  const auto step = [forward](CLayer* layer) { return forward ? layer->GetNextSibling() : layer->GetPrevSibling(); };
  const auto search = [&](CLayer* from) -> bool {
    for (CLayer* child = from; child != nullptr; child = step(child)) {
      if (!child->GetVisible()) continue;
      if (CLayer* found = forward ? own->FindNextFocusable(child) : own->FindPrevFocusable(child)) {
        Focus(found);
        return true;
      }
    }
    return false;
  };
  if (search(step(proxy))) return true;
  if (!wrap) return false;
  static_cast<void>(search(forward ? own->GetFirstChild() : own->GetLastChild()));
  return true;
}

void CPageContainer::RecordFocusPath(bool select) {
  CLayer* own = GetLayer();
  own->SetFocusProxy(LastFocusedLayer);
  LastFocusedLayer = own;
  own->PostMessageUp(static_cast<uint32_t>(WidgetMessage::kChildFocusIn));
  if (select) own->UpdateSelection();
}

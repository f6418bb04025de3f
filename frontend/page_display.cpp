// ShowPage, the one way a page comes on screen, and the re-reading of the
// values that items show.
#include "frontend/page_display.h"

#include "frontend/engine_items.h"
#include "gui/application.h"
#include "gui/compositor.h"
#include "gui/layer.h"
#include "gui/timer_service.h"

constinit PageState Pages;
constinit uint8_t PageFreshFlag = 0;
constinit SessionFlags Session;
constinit std::array<uint8_t, kLanguageCodeBytes> SelectedLanguageCode{};
constinit std::array<uint8_t, kLanguageCodeBytes> SavedLanguageCode{};

namespace {

void HideHintBubble() {
  if (CLayer* hint = GetCompositor().hint_layer) {
    hint->SendToBack();
    hint->Invalidate();
  }
}

CLayer* FindAttachedPage(const ItemNode& page) {
  if (DesktopLayer == nullptr) return nullptr;
  const int32_t key = PageKeyOf(page);
  for (CLayer* child = DesktopLayer->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (child->GetId() == key) return child;
  }
  return nullptr;
}

void ForgetFocusTargets() {
  CApplication& app = GetApplication();
  CancelPointerTracking(app);
  BroadcastClearTargets(app);
}

// The page layer gets one layer timer that is moved from page to page.
void GivePageTick(ItemNode& page) {
  CLayer* layer = LayerOf(page);
  if (layer == nullptr) return;
  CTimerService& timers = GetTimerService();
  if (Pages.timer_assigned == 0) {
    Pages.timer_slot = -1;
    for (int32_t i = 0; i < kTimerEntries; ++i) {
      LayerTimerEntry& entry = timers.layer_timers[static_cast<UINTN>(i)];
      if (entry.active != 0) continue;
      entry = LayerTimerEntry{1, layer, kPageTickPeriod, kPageTickPeriod, 0};
      Pages.timer_slot = i;
      break;
    }
    Pages.timer_assigned = 1;
  } else if (Pages.timer_slot != -1 && &page != Pages.current) {
    LayerTimerEntry& entry = timers.layer_timers[static_cast<UINTN>(Pages.timer_slot)];
    entry = LayerTimerEntry{1, layer, kPageTickPeriod, kPageTickPeriod, 0};
  }
}

void MoveFocus(ItemNode& page, const ItemDescriptor* focus) {
  CApplication& app = GetApplication();
  if (focus != nullptr) {
    const ItemNode* node = FindItemByDescriptor(focus, &page);
    if (CLayer* layer = node != nullptr ? LayerOf(*node) : nullptr) BroadcastSetFocus(app, layer);
  }
  for (CKeyListener* listener : app.key_listeners) {
    if (listener != nullptr) listener->GetFocusOrFirst();
  }
}

}  // namespace

void ShowPage(ItemNode* page, ItemDescriptor* focus) {
  if (page == nullptr) return;
  HideHintBubble();
  PageFreshFlag = 0;
  CLayer* attached = FindAttachedPage(*page);
  if (attached != nullptr) {
    attached->BringToFront();
    if (page->descriptor != Pages.last_shown) {
      PageFreshFlag = 1;
      ForgetFocusTargets();
    }
  } else {
    AttachItemWidgets(page);
    ApplyItemPass(page, ItemPass::kBind);
    PageFreshFlag = 1;
    ForgetFocusTargets();
  }
  RefreshItem(page);
  GivePageTick(*page);
  MoveFocus(*page, focus);
  CLayer* layer = LayerOf(*page);
  if (attached != nullptr && PageFreshFlag != 0 && layer != nullptr) layer->InvalidateArea();
  Pages.current = page;
  Pages.last_shown = page->descriptor;
  PageFreshFlag = 0;
}

void RefreshItemTexts(ItemNode* node) {
  if (node->binding_kind != 0 || node->widget_type == WidgetType::kStackContainer) {
    RaiseRefresh(*node, RefreshLevel::kFullUpdate);
  }
  if (node->widget_type == WidgetType::kSetupPageContainer) RaiseRefresh(*node, RefreshLevel::kState);
  if (node->value_type != 0 && HasDescriptor(*node)) {
    ItemValue value = GetItemValue(*node->descriptor);
    if (value.bytes && value.size != 0) {
      FreePoolBlock(node->descriptor->cached_value);
      node->descriptor->cached_value = value.bytes.Release();
      node->descriptor->cached_length = static_cast<uint32_t>(value.size);
      RaiseRefresh(*node, RefreshLevel::kValue);
    }
  }
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) RefreshItemTexts(child);
}

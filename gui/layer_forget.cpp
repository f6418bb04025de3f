// A dying layer leaves every place that borrows it: the compositor's named
// layers, the dispatcher's pressed, hover and key-target layers, the focus
// targets, the timers, the last focused layer, and the focus proxies and
// selections of the tree.
#include "gui/compositor.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/pointer_dispatcher.h"
#include "gui/timer_service.h"

namespace {

void ForgetInTree(CLayer* node, const CLayer* dying) {
  if (node->GetFocusProxy() == dying) node->SetFocusProxy(nullptr);
  if (node->selected_layer == dying) node->selected_layer = nullptr;
  for (CLayer* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    ForgetInTree(child, dying);
  }
}

}  // namespace

void ForgetDyingLayer(CLayer* layer) {
  CCompositor& compositor = GetCompositor();
  if (compositor.root_layer != nullptr && compositor.root_layer != layer) ForgetInTree(compositor.root_layer, layer);
  compositor.Forget(layer);
  ForgetLayerInDispatcher(layer);
  ForgetLayerInTimers(layer);
  if (LastFocusedLayer == layer) LastFocusedLayer = nullptr;
}

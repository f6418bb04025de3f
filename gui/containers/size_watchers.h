// Watchers that carry a layer's relayout to a widget whose size follows it:
// a container whose content grows with its children, or a picker whose
// popup does. The layer's effect list owns the watcher; the widget owns the
// layer, so the target outlives every call.
#pragma once

#include "gui/layer.h"
#include "gui/layer_watcher.h"
#include "gui/object.h"

class CHeightWatcher final : public CLayerWatcher {
 public:
  explicit CHeightWatcher(CObject* target) : target_(target) {}
  void OnDeferredUpdate() override { target_->OnHeightChanged(); }

 private:
  CObject* target_;
};

class CWidthWatcher final : public CLayerWatcher {
 public:
  explicit CWidthWatcher(CObject* target) : target_(target) {}
  void OnDeferredUpdate() override { target_->OnWidthChanged(); }

 private:
  CObject* target_;
};

// Makes `layer`'s relayouts run `Watcher` on `target`.
template <typename Watcher>
void WatchRelayout(CLayer* layer, CObject* target) {
  auto* watcher = new Watcher(target);
  static_cast<void>(layer->AddEffect(watcher, static_cast<uint64_t>(LayerChange::kRelayout)));
  watcher->Release();  // the layer's list keeps it
}

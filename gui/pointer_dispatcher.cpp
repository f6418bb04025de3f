#include "gui/pointer_dispatcher.h"

#include <cstdlib>

#include "gui/application.h"
#include "gui/layer.h"

namespace {

// A release within this many pixels of its press, on both axes, clicks.
constexpr int32_t kClickSlop = 20;

[[clang::no_destroy]] constinit CPointerDispatcher Dispatcher;

int32_t LocalX(const CLayer* layer, int32_t x) { return x - layer->GetScreenX(); }
int32_t LocalY(const CLayer* layer, int32_t y) { return y - layer->GetScreenY(); }

}  // namespace

CPointerDispatcher& GetPointerDispatcher() {
  if (!Dispatcher.registered) {
    Dispatcher.registered = true;
    CApplication& app = GetApplication();
    Dispatcher.listener_slot = AddPointerListener(app, &Dispatcher);
    Dispatcher.focus.listener_slot = AddKeyListener(app, &Dispatcher.focus);
  }
  return Dispatcher;
}

void ReleasePointerDispatcher() {
  CApplication& app = GetApplication();
  for (CPointerListener*& slot : app.pointer_listeners) {
    if (slot == &Dispatcher) slot = nullptr;
  }
  for (CKeyListener*& slot : app.key_listeners) {
    if (slot == &Dispatcher.focus) slot = nullptr;
  }
  Dispatcher.focus.DiscardAll();
  Dispatcher.key_target = Dispatcher.hit_test_root = Dispatcher.pressed_layer = Dispatcher.hover_layer = nullptr;
  Dispatcher.press = {};
  Dispatcher.registered = false;
}

void CPointerDispatcher::Forget(const CLayer* layer) {
  if (key_target == layer) key_target = nullptr;
  if (hit_test_root == layer) hit_test_root = nullptr;
  if (pressed_layer == layer) pressed_layer = nullptr;
  if (hover_layer == layer) hover_layer = nullptr;
  focus.Forget(layer);
}

CLayer* CPointerDispatcher::Hit(int32_t x, int32_t y) const {
  return hit_test_root != nullptr ? hit_test_root->HitTest(x, y, true) : nullptr;
}

void CPointerDispatcher::OnPointerMove(int32_t x, int32_t y, int32_t buttons) {
  press.valid = false;
  if (hit_test_root == nullptr) return;
  LayerRef hit(Hit(x, y));
  if (hover_layer != nullptr && hover_layer != hit.get()) {
    LayerRef old(hover_layer);
    hover_layer = nullptr;
    old.get()->OnPointerLeave(LocalX(old.get(), x), LocalY(old.get(), y), buttons, old.get());
  }
  if (pressed_layer != nullptr) {
    LayerRef pressed(pressed_layer);
    pressed.get()->OnPointerDrag(LocalX(pressed.get(), x), LocalY(pressed.get(), y), buttons, hit.get());
  } else if (hit.get() != nullptr) {
    hover_layer = hit.get();
    hit.get()->OnPointerHover(LocalX(hit.get(), x), LocalY(hit.get(), y), buttons, hit.get());
  }
}

void CPointerDispatcher::OnLeftButtonDown(int32_t x, int32_t y, int32_t buttons) {
  LayerRef hit(Hit(x, y));
  if (hit.get() == nullptr) return;
  pressed_layer = hit.get();
  press = {x, y, true};
  hit.get()->OnPointerDown(LocalX(hit.get(), x), LocalY(hit.get(), y), buttons, hit.get());
}

// Each handler may destroy any of the layers: all three are held, and the
// later steps skip a layer that has left the tree.
void CPointerDispatcher::OnLeftButtonUp(int32_t x, int32_t y, int32_t buttons) {
  const PressRecord pressed_at = press;
  press.valid = false;
  if (pressed_layer == nullptr || hit_test_root == nullptr) return;
  LayerRef pressed(pressed_layer);
  pressed_layer = nullptr;
  LayerRef hit(Hit(x, y));
  LayerRef focused(focus.FocusedLayer());
  CLayer* p = pressed.get();
  CLayer* f = focused.get();
  CLayer* h = hit.get();
  if (f != nullptr && f != p) {
    const int32_t ux = h != nullptr ? LocalX(h, x) : x;
    const int32_t uy = h != nullptr ? LocalY(h, y) : y;
    f->OnPointerUpOutside(ux, uy, buttons, h);
  }
  if (!p->IsInTree(hit_test_root)) return;
  p->OnPointerUp(LocalX(p, x), LocalY(p, y), buttons, h);
  const bool near =
      pressed_at.valid && std::abs(x - pressed_at.x) <= kClickSlop && std::abs(y - pressed_at.y) <= kClickSlop;
  if (!near || !p->IsInTree(hit_test_root)) return;
  if (f != nullptr && f != p) focus.SetFocus(p);
  if (p->IsInTree(hit_test_root)) p->OnClick(LocalX(p, x), LocalY(p, y), buttons, h);
}

void CPointerDispatcher::OnRightButtonDown(int32_t x, int32_t y, int32_t buttons) {
  if (hit_test_root == nullptr) return;
  LayerRef hit(Hit(x - hit_test_root->GetScreenX(), y - hit_test_root->GetScreenY()));
  if (hit.get() != nullptr) pressed_layer = hit.get();
}

void CPointerDispatcher::OnRightButtonUp(int32_t x, int32_t y, int32_t buttons) {
  if (CLayer* hit = Hit(x, y)) pressed_layer = hit;
}

void CPointerDispatcher::OnPointerActivate(int32_t x, int32_t y, int32_t buttons) {
  LayerRef hit(Hit(x, y));
  if (hit.get() != nullptr)
    hit.get()->OnPointerActivate(LocalX(hit.get(), x), LocalY(hit.get(), y), buttons, hit.get());
}

void ForgetLayerInDispatcher(const CLayer* layer) { Dispatcher.Forget(layer); }

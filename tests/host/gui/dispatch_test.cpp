/*
 * Lets a layer remove itself from the tree inside one of its own handlers and checks that nothing
 * keeps a pointer to it. Each round registers such a layer as focus target, timer owner and key
 * fallback, sends the event that triggers the removal, and then looks through those places. More
 * events follow to show that dispatching still works, and the round ends by removing its second
 * layer.
 */
#include "tests/host/gui/runtime_fixture.h"

namespace {

using DispatchTest = RuntimeTest;

// An object that removes its own layer from the tree inside one handler.
class SelfRemoving : public CObject {
 public:
  enum class When { kClick, kFocusIn, kHover, kTimer, kKey, kDrag };
  explicit SelfRemoving(When when) : when_(when) {}

  void OnClick(int32_t, int32_t, int32_t, CLayer*) override { Maybe(When::kClick); }
  void OnFocusIn() override { Maybe(When::kFocusIn); }
  void OnPointerHover(int32_t, int32_t, int32_t, CLayer*) override { Maybe(When::kHover); }
  void OnPointerDrag(int32_t, int32_t, int32_t, CLayer*) override { Maybe(When::kDrag); }
  void OnTimer(int32_t) override { Maybe(When::kTimer); }
  bool OnKey(uint32_t) override {
    Maybe(When::kKey);
    return true;
  }

 private:
  void Maybe(When when) {
    CLayer* layer = GetLayer();
    // The parent check makes a repeated event harmless once the layer is out of the tree. Removing
    // the layer can destroy this object as well, so nothing may follow the call.
    if (when == when_ && layer->GetParent() != nullptr) layer->GetParent()->RemoveChild(layer);
  }
  When when_;
};

CLayer* AddTarget(CLayer* root, SelfRemoving::When when) {
  auto* layer = new CLayer(root);
  layer->SetWidth(100);
  layer->SetHeight(100);
  layer->SetX(50);
  layer->SetY(50);
  layer->accepts_pointer = layer->focusable = layer->enabled = true;
  auto* object = new SelfRemoving(when);
  layer->SetOwner(object);
  // The layer holds its owner from SetOwner on, so the creation reference can go and the object
  // dies with the layer.
  object->Release();
  return layer;
}

TEST_F(DispatchTest, LayersDestroyedInsideTheirOwnHandlersAreForgottenEverywhere) {
  using When = SelfRemoving::When;
  for (const When when : {When::kClick, When::kFocusIn, When::kHover, When::kTimer, When::kKey, When::kDrag}) {
    CPointerDispatcher& dispatcher = GetPointerDispatcher();
    CLayer* other = AddTarget(root, When::kClick);
    // Moved away from x = 60, where the pointer events land, so this layer survives the round. It
    // takes the focus first, which makes focusing the other layer a real change.
    other->SetX(400);
    CLayer* layer = AddTarget(root, when);
    dispatcher.focus.AddTarget(other, true);
    dispatcher.focus.AddTarget(layer, true);
    dispatcher.focus.SetFocus(other);
    static_cast<void>(AddLayerTimer(GetTimerService(), layer, 1, 5));
    GetCompositor().key_fallback_layer = layer;
    // Only the address is kept, for comparing. It must never be dereferenced once the layer is
    // gone.
    const void* dead = layer;
    switch (when) {
      case When::kFocusIn:
        dispatcher.focus.SetFocus(layer);
        break;
      case When::kTimer:
        fake.AdvanceClock(100);
        Pass();
        break;
      case When::kKey:
        // Keys go to the focused layer, so it must hold the focus before the key is sent.
        dispatcher.focus.SetFocus(layer);
        static_cast<void>(dispatcher.focus.OnKey(1));
        break;
      case When::kDrag:
        dispatcher.OnLeftButtonDown(60, 60, 0);
        // Moving with the button held makes this a drag.
        dispatcher.OnPointerMove(61, 61, 0);
        break;
      case When::kHover:
      case When::kClick:
        // In the hover case the layer disappears on the move, so the press and release that follow
        // must cope with an empty spot.
        dispatcher.OnPointerMove(60, 60, 0);
        dispatcher.OnLeftButtonDown(60, 60, 0);
        dispatcher.OnLeftButtonUp(60, 60, 0);
        break;
    }
    // The layer is gone: nothing may still point at it, and later events run.
    EXPECT_EQ(root->GetLastChild(), other) << static_cast<int>(when);
    EXPECT_EQ(dispatcher.pressed_layer, nullptr);
    EXPECT_NE(static_cast<const void*>(dispatcher.hover_layer), dead);
    EXPECT_EQ(GetCompositor().key_fallback_layer, nullptr);
    // Two targets were added, so one left means that the dead layer was dropped and the other
    // kept.
    EXPECT_EQ(dispatcher.focus.count, 1);
    dispatcher.OnPointerMove(60, 60, 0);
    dispatcher.OnLeftButtonUp(60, 60, 0);
    static_cast<void>(dispatcher.focus.OnKey(1));
    fake.AdvanceClock(300);
    Pass();
    root->RemoveChild(other);
    EXPECT_EQ(dispatcher.focus.count, 0);
  }
}

}  // namespace

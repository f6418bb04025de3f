/*
 * Checks the base widget's content area and its drag handling through the application's real input
 * loop. A scripted pointer device stands in for the hardware: Report queues one sample, advances
 * the fake clock and runs a pass that polls it. Pressing on a widget registers a tracker among the
 * application's pointer listeners, and that tracker must go when the widget does.
 */
#include "gui/widgets/widget_base.h"

#include <deque>

#include "gui/animation.h"
#include "gui/layer.h"
#include "tests/host/gui/runtime_fixture.h"

namespace {

class ScriptedPointer final : public CPointerDevice {
 public:
  EFI_STATUS GetPointerState(PointerStateRecord* state) override {
    // An empty script answers as a device with no new input, so a pass without a report sees no
    // movement.
    if (script.empty()) return EFI_NOT_READY;
    *state = script.front();
    script.pop_front();
    return EFI_SUCCESS;
  }
  std::deque<PointerStateRecord> script;
};

class WidgetBaseTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    GetApplication().pointer_device = &pointer;
  }
  void TearDown() override {
    // The application holds a bare pointer to a fixture member, which must be withdrawn before the
    // fixture is destroyed.
    GetApplication().pointer_device = nullptr;
    ReleaseAnimationManager();
    RuntimeTest::TearDown();
  }
  void Report(int32_t x, int32_t y, uint8_t left) {
    pointer.script.push_back(PointerStateRecord{x, y, left, 0, 0, 0, 0});
    fake.AdvanceClock(10);
    Pass();
  }
  // Covers 100 to 300 across and 100 to 200 down, so a press at (150, 150) lands inside.
  CWidgetBase* NewWidget() {
    auto* widget = new CWidgetBase(root);
    widget->Release();  // the creator's reference
    CLayer* layer = widget->GetLayer();
    layer->SetX(100);
    layer->SetY(100);
    layer->SetWidth(200);
    layer->SetHeight(100);
    layer->accepts_pointer = layer->enabled = true;
    return widget;
  }
  ScriptedPointer pointer;
};

TEST_F(WidgetBaseTest, ContentLayerFollowsTheOwnSizeInsideTheOffsets) {
  CWidgetBase* widget = NewWidget();
  CLayer* content = widget->GetContentLayer();
  EXPECT_EQ(content->GetParent(), widget->GetLayer());
  EXPECT_TRUE(content->clip_children);
  EXPECT_EQ(content->GetX(), 30);
  // The offsets take 60 from each dimension: 200 becomes 140 and 100 becomes 40.
  EXPECT_EQ(content->GetWidth(), 140);
  EXPECT_EQ(content->GetHeight(), 40);
  root->RemoveChild(widget->GetLayer());  // the widget dies with its layer
}

TEST_F(WidgetBaseTest, ADragSwitchMovesTheWidgetThroughTheLoop) {
  CWidgetBase* widget = NewWidget();
  widget->drag_enabled = 1;
  AddColourLayer(root, 0, 0, 10, 10, 0xFF0000FF);  // drawn above until the press
  Report(150, 150, 0);
  Report(150, 150, 1);
  // The press brings the widget in front of the colour layer, which was added later.
  EXPECT_EQ(root->GetLastChild(), widget->GetLayer());
  Report(170, 140, 1);
  // The pointer went 20 right and 10 up, so the position goes from (100, 100) to (120, 90).
  EXPECT_EQ(widget->GetLayer()->GetX(), 120);
  EXPECT_EQ(widget->GetLayer()->GetY(), 90);
  Report(170, 140, 0);
  DragTrackerState state;
  widget->CopyDragTracker(&state);
  EXPECT_EQ(state.tracking, 0);
}

TEST_F(WidgetBaseTest, AWidgetDestroyedMidDragLeavesNoTrackerInTheApplication) {
  // Each round enables exactly one of the three gestures, so each kind of tracker has to remove
  // itself.
  for (int gesture = 0; gesture < 3; ++gesture) {
    CWidgetBase* widget = NewWidget();
    widget->drag_enabled = gesture == 0 ? 1 : 0;
    widget->simple_drag_enabled = gesture == 1 ? 1 : 0;
    widget->fling_enabled = gesture == 2 ? 1 : 0;
    Report(150, 150, 0);
    Report(150, 150, 1);
    int listeners = 0;
    // Listener slots can be null, hence the count of non-null entries instead of the container's
    // size.
    for (CPointerListener* l : GetApplication().pointer_listeners) listeners += l != nullptr ? 1 : 0;
    EXPECT_EQ(listeners, 2) << gesture;  // the dispatcher and the tracker
    root->RemoveChild(widget->GetLayer());
    listeners = 0;
    for (CPointerListener* l : GetApplication().pointer_listeners) listeners += l != nullptr ? 1 : 0;
    EXPECT_EQ(listeners, 1) << gesture;
    Report(160, 160, 1);  // moves after the death reach no freed tracker
    Report(160, 160, 0);
  }
}

}  // namespace

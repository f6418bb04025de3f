#include <vector>

#include "gui/animation.h"
#include "gui/containers/slide_container.h"
#include "gui/containers/stack_container.h"
#include "gui/containers/stack_layout.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "tests/host/gui/runtime_fixture.h"

namespace {

struct Notice {
  WidgetNotifyCode code;
  WidgetCallbackArgument argument;
};
std::vector<Notice> notices;
void Record(ItemDescriptor*, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  notices.push_back({code, argument});
}

class StackTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    notices.clear();
  }
  CLayer* Packed(int32_t w, int32_t h) {
    layer = AddColourLayer(root, 0, 0, w, h, 0);
    layout = new CStackLayout();
    layer->SetLayout(layout);
    layout->Release();
    return layer;
  }
  CLayer* Child(int32_t w, int32_t h) {
    CLayer* child = AddColourLayer(layer, 0, 0, w, h, 0);
    layer->NotifyChildAdded(child);
    return child;
  }
  CLayer* layer = nullptr;
  CStackLayout* layout = nullptr;
};

TEST_F(StackTest, ChildrenFillRowsPastTheOnesPlaced) {
  Packed(250, 200);
  layout->left_margin = layout->top_margin = 5;
  layout->horizontal_gap = layout->vertical_gap = 10;
  CLayer* a = Child(100, 20);
  CLayer* b = Child(100, 20);
  CLayer* c = Child(100, 20);
  EXPECT_EQ(a->GetX(), 5);
  EXPECT_EQ(b->GetX(), 115);
  EXPECT_EQ(b->GetY(), 5);
  EXPECT_EQ(c->GetX(), 5);
  EXPECT_EQ(c->GetY(), 35);
  EXPECT_EQ(layout->content_height, 50 + 10);
  layer->RemoveChild(b);
  EXPECT_EQ(layout->Order().Count(), 2);
  layout->ApplyOrder(layer);  // relinks only the living
  EXPECT_EQ(c->GetX(), 115);
}

TEST_F(StackTest, ExcludedChildrenAreObstaclesAndModeThreePacksFromTheRight) {
  Packed(400, 100);
  layout->horizontal_gap = 10;
  CLayer* fixed = AddColourLayer(layer, 0, 0, 50, 50, 0);
  fixed->exclude_from_layout = true;
  CLayer* a = Child(80, 20);
  EXPECT_EQ(a->GetX(), 60);
  layer->RemoveChild(fixed);
  CLayer* b = Child(80, 20);
  layout->mode = kStackFromBottomRight;
  layer->Relayout();
  EXPECT_EQ(b->GetX(), 310);
  EXPECT_EQ(b->GetY(), 80);
  EXPECT_EQ(a->GetX(), 215);
}

TEST_F(StackTest, TheGroupReportsFocusEnteringAndLeavingAndHighlights) {
  auto* group = new CStackContainer(root);
  group->Release();
  group->GetLayer()->SetWidth(300);
  group->GetLayer()->SetHeight(40);
  group->SetCallback(Record);
  group->background_colors[static_cast<size_t>(StateSlot::kFocused)] = 0xFF1CECFE;
  std::vector<CWidget*> items;
  for (int i = 0; i < 2; ++i) {
    auto* item = new CWidget(group->GetChildLayer());
    item->Release();
    item->GetLayer()->SetWidth(100);
    item->GetLayer()->SetHeight(20);
    item->SetFocusable(true, nullptr);
    item->SetState(WidgetState::kNormal);
    item->UpdateFocusRegistration();
    items.push_back(item);
  }
  EXPECT_EQ(items[1]->GetLayer()->GetX(), 100);
  BroadcastSetFocus(GetApplication(), items[0]->GetLayer());
  ASSERT_EQ(notices.size(), 1U);
  EXPECT_FALSE(notices[0].argument.has_value());
  EXPECT_EQ(group->Strip()->GetBackgroundColor(), 0xFF1CECFEU);
  BroadcastSetFocus(GetApplication(), items[1]->GetLayer());
  ASSERT_EQ(notices.size(), 3U);
  EXPECT_EQ(notices[1].argument, kGroupFocusLeft);
  EXPECT_FALSE(notices[2].argument.has_value());
  EXPECT_EQ(group->Strip()->GetHeight(), 40 - 6);
}

}  // namespace

namespace {

class SlideTest : public RuntimeTest {
 protected:
  void TearDown() override {
    ReleaseAnimationManager();
    RuntimeTest::TearDown();
  }
  void Run(int ms) {
    for (int t = 0; t < ms; t += 10) {
      fake.AdvanceClock(10);
      Pass();
    }
  }
};

TEST_F(SlideTest, ThePanelOpensFromItsCornerAndClosesToTheLeft) {
  auto* panel = new CSlideContainer(root);
  panel->Release();
  CLayer* own = panel->GetLayer();
  own->SetX(800);
  own->SetWidth(200);
  own->SetHeight(300);
  auto* item = new CWidget(panel->GetChildLayer());
  item->Release();
  item->GetLayer()->SetWidth(100);
  item->GetLayer()->SetHeight(20);
  item->SetFocusable(true, nullptr);
  item->SetState(WidgetState::kNormal);
  panel->OnPointerHover(150, 10, 0, nullptr);
  panel->OnPointerHover(190, 30, 0, nullptr);
  EXPECT_FALSE(panel->Open());
  panel->OnPointerHover(185, 10, 0, nullptr);
  EXPECT_TRUE(panel->Open());
  Run(350);
  EXPECT_GT(own->GetX(), 900) << "t cubed: slow at first";
  Run(400);
  EXPECT_EQ(own->GetX(), 800);
  BroadcastSetFocus(GetApplication(), item->GetLayer());
  EXPECT_EQ(GetPointerDispatcher().focus.FocusedLayer(), item->GetLayer()) << "items of an open panel take the focus";
  panel->OnPointerLeave(-5, 10, 0, own);  // screen x 795
  Run(750);
  EXPECT_FALSE(panel->Open());
  EXPECT_EQ(own->GetX(), 800);
  EXPECT_FALSE(own->GetVisible());
}

}  // namespace

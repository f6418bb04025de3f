#include <vector>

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

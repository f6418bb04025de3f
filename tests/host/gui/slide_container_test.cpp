#include "gui/containers/slide_container.h"

#include "boot/post_keys.h"
#include "gui/animation.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/widgets/slide_container.h"
#include "tests/host/gui/runtime_fixture.h"

namespace {

// A 200-pixel panel at x = 800 on the right edge of the screen, with two
// focusable items one above the other.
class SlideTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    panel = static_cast<CSlideContainer*>(NewSlideContainer(root));
    panel->Release();
    own = panel->GetLayer();
    own->SetX(800);
    own->SetWidth(200);
    own->SetHeight(300);
    first = Item(0);
    second = Item(30);
  }
  void TearDown() override {
    ReleaseAnimationManager();
    RuntimeTest::TearDown();
  }
  CWidget* Item(int32_t y) {
    auto* item = new CWidget(panel->GetChildLayer());
    item->Release();
    item->GetLayer()->SetY(y);
    item->GetLayer()->SetWidth(100);
    item->GetLayer()->SetHeight(20);
    item->SetFocusable(true, nullptr);
    item->SetState(WidgetState::kNormal);
    return item;
  }
  void Run(int ms) {
    for (int t = 0; t < ms; t += 10) {
      fake.AdvanceClock(10);
      Pass();
    }
  }
  CLayer* Focused() { return GetPointerDispatcher().focus.FocusedLayer(); }
  void Focus(CWidget* item) { BroadcastSetFocus(GetApplication(), item->GetLayer()); }

  CSlideContainer* panel = nullptr;
  CLayer* own = nullptr;
  CWidget* first = nullptr;
  CWidget* second = nullptr;
};

TEST_F(SlideTest, OnlyARestInTheTopRightCornerOpensThePanel) {
  EXPECT_FALSE(panel->GetChildLayer()->GetVisible()) << "the items wait for the first opening";
  panel->OnPointerHover(150, 10, 0, nullptr);
  panel->OnPointerHover(190, 30, 0, nullptr);
  EXPECT_FALSE(panel->Open());
  panel->OnPointerHover(185, 10, 0, nullptr);
  EXPECT_TRUE(panel->Open());
  EXPECT_EQ(own->GetX(), 800) << "the slide moves the panel only on its first step";
  Run(10);
  EXPECT_GT(own->GetX(), 990) << "it starts a panel width to the right";
  Run(340);
  EXPECT_GT(own->GetX(), 950) << "t cubed: an eighth of the way at half time";
  EXPECT_LT(own->GetX(), 1000);
  Run(360);
  EXPECT_EQ(own->GetX(), 800);
  EXPECT_TRUE(own->GetVisible());
  EXPECT_TRUE(panel->GetChildLayer()->GetVisible());
}

TEST_F(SlideTest, LeavingToTheLeftClosesAndHidesThePanel) {
  panel->OnPointerHover(185, 10, 0, nullptr);
  Run(350);
  panel->OnPointerLeave(-5, 10, 0, own);  // during the slide: ignored
  Run(400);
  EXPECT_TRUE(panel->Open());
  panel->OnPointerLeave(5, 10, 0, own);  // screen x 805: not left of the panel
  EXPECT_TRUE(panel->Open());
  panel->OnPointerLeave(-5, 10, 0, own);  // screen x 795
  EXPECT_FALSE(panel->Open());
  Run(350);
  EXPECT_GT(own->GetX(), 800);
  EXPECT_LT(own->GetX(), 850) << "closing accelerates away from home";
  Run(400);
  EXPECT_EQ(own->GetX(), 800);
  EXPECT_FALSE(own->GetVisible());
  EXPECT_FALSE(panel->GetChildLayer()->GetVisible());
}

TEST_F(SlideTest, ItemsTakeTheFocusOnlyWhileThePanelIsOpen) {
  Focus(first);
  EXPECT_NE(Focused(), first->GetLayer()) << "closed";
  panel->OnPointerHover(185, 10, 0, nullptr);
  Run(750);
  Focus(first);
  EXPECT_EQ(Focused(), first->GetLayer());
  own->SetFocusProxy(first->GetLayer());
  EXPECT_TRUE(panel->OnKey(static_cast<uint32_t>(ControlActionCode::Down)));
  EXPECT_EQ(Focused(), second->GetLayer());
  own->SetFocusProxy(second->GetLayer());
  EXPECT_FALSE(panel->OnKey(static_cast<uint32_t>(ControlActionCode::Down))) << "no wrapping";
  panel->OnMessage(static_cast<uint32_t>(WidgetMessage::kUp));
  EXPECT_EQ(Focused(), first->GetLayer());
  panel->OnPointerLeave(-5, 10, 0, own);
  Run(750);
  Focus(second);
  EXPECT_NE(Focused(), second->GetLayer()) << "closed again";
}

}  // namespace

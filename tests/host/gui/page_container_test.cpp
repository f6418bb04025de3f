#include "gui/containers/page_container.h"

#include <vector>

#include "boot/post_keys.h"
#include "gui/animation.h"
#include "gui/containers/animated_page.h"
#include "gui/containers/class_identity.h"
#include "gui/containers/horizontal_list.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "tests/host/gui/runtime_fixture.h"

namespace {

std::vector<WidgetNotifyCode> notices;
void Record(ItemDescriptor*, WidgetNotifyCode code, WidgetCallbackArgument) { notices.push_back(code); }

class PageTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    notices.clear();
  }
  void TearDown() override {
    ReleaseAnimationManager();
    RuntimeTest::TearDown();
  }
  template <typename Page = CPageContainer>
  Page* MakePage(CLayer* under) {
    auto* page = new Page(under);
    page->Release();
    page->GetLayer()->SetWidth(400);
    page->GetLayer()->SetHeight(300);
    return page;
  }
  CWidget* Item(CLayer* under, int32_t y, bool focusable = true) {
    auto* item = new CWidget(under);
    item->Release();
    item->GetLayer()->SetY(y);
    item->GetLayer()->SetWidth(100);
    item->GetLayer()->SetHeight(20);
    item->SetFocusable(focusable, nullptr);
    item->SetState(WidgetState::kNormal);
    item->UpdateFocusRegistration();
    return item;
  }
  void Focus(CWidget* item) { BroadcastSetFocus(GetApplication(), item->GetLayer()); }
  CLayer* Focused() { return GetPointerDispatcher().focus.FocusedLayer(); }
  void Key(ControlActionCode action) {
    static_cast<void>(GetPointerDispatcher().focus.OnKey(static_cast<uint32_t>(action)));
  }
  void Run(int ms) {
    for (int t = 0; t < ms; t += 10) {
      fake.AdvanceClock(10);
      Pass();
    }
  }
};

TEST_F(PageTest, TransitionsSlideFromTheRememberedHomeAndFadesEndHidden) {
  CPageContainer* page = MakePage(root);
  page->GetLayer()->SetX(10);
  page->StartTransition();
  EXPECT_EQ(PageIdleFlag, 0);
  Run(450);
  EXPECT_EQ(page->GetLayer()->GetX(), 10);
  EXPECT_EQ(PageIdleFlag, 1);
  page->GetLayer()->SetX(50);
  page->StartTransition();
  EXPECT_EQ(page->start_x, 10 + 400) << "the home of the first transition";
  Run(450);
  EXPECT_EQ(page->GetLayer()->GetX(), 10);
  page->fade = 1;
  page->StartTransition();
  Run(450);
  EXPECT_FALSE(page->GetLayer()->GetVisible());
  EXPECT_EQ(page->GetLayer()->GetAlpha(), 255);
  EXPECT_EQ(page->fade, 0);
}

// An arriving page starts a page width to the right, accelerates (t cubed:
// an eighth of the way at half time) and is at rest at 400 ms.
TEST_F(PageTest, APageSlidesInAndIsAtRestAfter400Milliseconds) {
  CPageContainer* page = MakePage(root);
  page->GetLayer()->SetX(10);
  page->StartTransition();
  Run(200);
  const int32_t halfway = page->GetLayer()->GetX();
  EXPECT_GT(halfway, 10 + 400 - 400 / 4);
  EXPECT_LT(halfway, 10 + 400);
  EXPECT_EQ(PageIdleFlag, 0);
  Run(200);
  EXPECT_EQ(page->GetLayer()->GetX(), 10);
  EXPECT_EQ(PageIdleFlag, 1);
}

TEST_F(PageTest, NestedPagesPassTheEndUpAndTopLevelPagesWrap) {
  CPageContainer* outer = MakePage(root);
  CPageContainer* inner = MakePage(outer->GetChildLayer());
  CWidget* a = Item(inner->GetChildLayer(), 0);
  CWidget* b = Item(inner->GetChildLayer(), 30);
  CWidget* after = Item(outer->GetChildLayer(), 0);
  Focus(b);
  Key(ControlActionCode::Down);
  EXPECT_EQ(Focused(), after->GetLayer()) << "mode 1 passes down to the outer page";
  Focus(b);
  inner->navigation_mode = 6;
  Key(ControlActionCode::Down);
  EXPECT_EQ(Focused(), b->GetLayer()) << "mode 6 drops up and down";
  Key(ControlActionCode::Right);
  EXPECT_EQ(Focused(), b->GetLayer()) << "and stops at the end of a nested page";
  inner->navigation_mode = 2;
  Key(ControlActionCode::NextField);
  EXPECT_EQ(Focused(), a->GetLayer()) << "tab cycles in mode 2";
  Focus(after);
  Key(ControlActionCode::Down);
  EXPECT_EQ(Focused(), a->GetLayer()) << "the top-level page wraps to its first child";
}

TEST_F(PageTest, OneTickTimerPerPageThatDiesWithIt) {
  CPageContainer* page = MakePage(root);
  page->SetCallback(Record);
  const uint8_t five = 5;
  const StylePropertyList tick{static_cast<uint32_t>(PageProperty::kTickPeriod), 1, nullptr, &five};
  page->ApplyProperties(&tick);
  page->ApplyProperties(&tick);  // replaces, never doubles
  Run(1050);                     // ten ticks of 100 ms, and a little for the clock's start
  EXPECT_EQ(notices.size(), 2U);
  EXPECT_EQ(notices.front(), WidgetNotifyCode::kPageTick);
  root->RemoveChild(page->GetLayer());
  Run(1000);
  EXPECT_EQ(notices.size(), 2U);
}

TEST_F(PageTest, AnimatedPagesCircleTheirChildren) {
  CAnimatedPageContainer* page = MakePage<CAnimatedPageContainer>(root);
  EXPECT_TRUE(page->IsClass(&kPageContainerClass));
  CWidget* first = Item(page->GetChildLayer(), 0);
  Item(page->GetChildLayer(), 30, false);
  CWidget* last = Item(page->GetChildLayer(), 60);
  Focus(last);
  Key(ControlActionCode::Right);
  EXPECT_EQ(Focused(), first->GetLayer());
  Key(ControlActionCode::Left);
  EXPECT_EQ(Focused(), last->GetLayer());
}

// A strip of four tabs of 100 in a viewport of 250.
class TabStripTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    page = MakePage<CNorvSetupPageContainer>(root);
    strip = new CHorizontalListContainer(page->GetChildLayer());
    strip->Release();
    strip->GetLayer()->SetWidth(250);
    strip->GetLayer()->SetHeight(20);
    for (int i = 0; i < 4; ++i) tabs.push_back(Item(strip->GetChildLayer(), 0));
  }
  CNorvSetupPageContainer* page = nullptr;
  CHorizontalListContainer* strip = nullptr;
  std::vector<CWidget*> tabs;
};

TEST_F(TabStripTest, RightWrapsToTheFirstTabAndScrollsItIntoView) {
  EXPECT_EQ(tabs[3]->GetLayer()->GetX(), 300);
  Focus(tabs[2]);
  Key(ControlActionCode::Right);
  EXPECT_EQ(Focused(), tabs[3]->GetLayer());
  Run(200);
  EXPECT_EQ(strip->GetChildLayer()->GetX(), 250 - 400);
  Key(ControlActionCode::Right);
  EXPECT_EQ(Focused(), tabs[0]->GetLayer());
  Run(200);
  EXPECT_EQ(strip->GetChildLayer()->GetX(), 0);
}

TEST_F(TabStripTest, WithoutWrapTheEndsAreNotHandled) {
  strip->no_wrap = 1;
  Focus(tabs[3]);
  EXPECT_FALSE(strip->OnKey(static_cast<uint32_t>(ControlActionCode::Right)));
  EXPECT_EQ(Focused(), tabs[3]->GetLayer());
}

TEST_F(TabStripTest, TheSetupPageHandsLeftAndRightToItsTabStrip) {
  CPageContainer* sub = MakePage(page->GetChildLayer());
  CWidget* item = Item(sub->GetChildLayer(), 0);
  Focus(tabs[1]);
  Focus(item);
  page->OnMessage(static_cast<uint32_t>(WidgetMessage::kRight));
  EXPECT_EQ(Focused(), tabs[2]->GetLayer());
}

}  // namespace

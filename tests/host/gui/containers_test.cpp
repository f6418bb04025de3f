/*
 * Tests linear layouts, scroll thumbs, scroll views and vertical lists on a fake clock. The
 * fixtures build on each other: ContainerTest plugs a scripted pointer into the application, and
 * those derived from it put a laid-out layer, a scroll view or a list under the root. Pointer
 * reports and key actions go in, a pass of the loop or the update queue carries them through, and
 * the checks read back positions, focus and pixels. The application, the animation manager and the
 * last focused layer are global state, so each test has to leave them as it found them.
 */
#include <deque>
#include <vector>

#include "boot/post_keys.h"
#include "gui/animation.h"
#include "gui/containers/class_identity.h"
#include "gui/containers/linear_layout.h"
#include "gui/containers/scroll_view.h"
#include "gui/containers/vertical_list.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/text/text_element.h"
#include "gui/update_queue.h"
#include "tests/host/gui/text_fixture.h"

namespace {

// Each poll hands out one queued report, in order. An empty script answers EFI_NOT_READY and
// leaves the record untouched. The unnamed namespace keeps this class apart from the one of the
// same name in the controls fixture.
class ScriptedPointer final : public CPointerDevice {
 public:
  EFI_STATUS GetPointerState(PointerStateRecord* state) override {
    if (script.empty()) return EFI_NOT_READY;
    *state = script.front();
    script.pop_front();
    return EFI_SUCCESS;
  }
  std::deque<PointerStateRecord> script;
};

// The parent is told of the child only after both sizes are set, so a layout that places it on
// that notice already has its height. A null parent skips the notice.
CLayer* Sized(CLayer* parent, int32_t w, int32_t h) {
  auto* layer = new CLayer(parent);
  layer->SetWidth(w);
  layer->SetHeight(h);
  if (parent != nullptr) parent->NotifyChildAdded(layer);
  return layer;
}

class ContainerTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    GetApplication().pointer_device = &pointer;
  }
  // The device is a member of the fixture, so the application must let go of it before the fixture
  // dies. The focus is checked after the base fixture has torn down, so a test that leaves
  // LastFocusedLayer set fails here.
  void TearDown() override {
    GetApplication().pointer_device = nullptr;
    ReleaseAnimationManager();
    TextTest::TearDown();
    EXPECT_EQ(LastFocusedLayer, nullptr);
  }
  // Each call queues one report and runs one pass 10 ms later, so a press, a move and a release
  // take three calls.
  void Pointer(int32_t x, int32_t y, bool held) {
    pointer.script.push_back(PointerStateRecord{x, y, static_cast<uint8_t>(held ? 1 : 0), 0, 0, 0, 0});
    fake.AdvanceClock(10);
    Pass();
  }
  // Runs the loop until the widgets' 100 ms scroll animations are over.
  void Settle() {
    // 30 passes of 10 ms make 300 ms, three times the length of one animation.
    for (int i = 0; i < 30; ++i) {
      fake.AdvanceClock(10);
      Pass();
    }
  }
  ScriptedPointer pointer;
};

// A layer with a vertical layout from 5, spaced 2, over rows of 10.
class LinearLayoutTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    list = Sized(root, 100, 0);
    layout = new CLinearLayout(LayoutOrientation::kVertical, 5, 2);
    list->SetLayout(layout);
    // Drops the creator's reference. The list keeps the layout alive, and the tests go on using it
    // through this pointer.
    layout->Release();
  }
  CLayer* list = nullptr;
  CLinearLayout* layout = nullptr;
};

// Row 2 starts at 5 + 2 x (10 + 2) = 29. Hiding row 1 takes away its height and its spacing, which
// gives 17. Row 0 growing by 10 gives 27, and showing row 1 again adds 12 for 39. The excluded row
// stays at the 300 it was given.
TEST_F(LinearLayoutTest, HiddenRowsTakeNoRoomAndExcludedRowsKeepTheirPlace) {
  std::vector<CLayer*> rows;
  for (int i = 0; i < 4; ++i) rows.push_back(Sized(list, 100, 10));
  rows[3]->exclude_from_layout = true;
  rows[3]->SetY(300);
  EXPECT_EQ(rows[2]->GetY(), 29);
  rows[1]->SetVisible(false);
  EXPECT_EQ(rows[0]->GetY(), 5);
  EXPECT_EQ(rows[2]->GetY(), 17);
  EXPECT_EQ(rows[3]->GetY(), 300);
  rows[0]->SetHeight(20);  // a taller row moves the ones after it
  EXPECT_EQ(rows[2]->GetY(), 27);
  rows[1]->SetVisible(true);
  EXPECT_EQ(rows[2]->GetY(), 39);
}

TEST_F(LinearLayoutTest, OrderGrowsPastItsCapacityAndKeepsTheOrder) {
  std::vector<CLayer*> rows;
  for (int i = 0; i < 201; ++i) rows.push_back(Sized(list, 100, 1));
  ASSERT_EQ(layout->Order().Count(), 201);
  EXPECT_EQ(layout->Order().Capacity(), 400U);
  for (int i = 0; i < 201; ++i) EXPECT_EQ(layout->Order().Entries()[i], rows[i]);
  // Each row takes 1 pixel and 2 of spacing, so the last one starts at 5 + 600 = 605.
  EXPECT_EQ(rows[200]->GetY(), 5 + 200 * 3);
}

// After the removal the order holds rows 0 and 2, and the swap puts row 2 first. ApplyOrder then
// relinks the siblings to match and places them again, so row 0 lands at 5 + 10 + 2 = 17. Had row
// 1 stayed in the order, it would be linked back into a list it has left.
TEST_F(LinearLayoutTest, RemovedRowsLeaveTheOrderSoApplyOrderNeverRelinksThem) {
  std::vector<CLayer*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(Sized(list, 100, 10));
  list->RemoveChild(rows[1]);
  EXPECT_EQ(layout->Order().Count(), 2);
  layout->MutableOrder().Swap(0, 1);
  layout->ApplyOrder(list);
  EXPECT_EQ(list->GetFirstChild(), rows[2]);
  EXPECT_EQ(list->GetLastChild(), rows[0]);
  EXPECT_EQ(rows[2]->GetNextSibling(), rows[0]);
  EXPECT_EQ(rows[0]->GetY(), 17);
}

struct ThumbCase {
  int32_t view, content, y;
  std::optional<ScrollThumb> thumb;
};

// The length is 250 x 250 / 1000 = 62.5, rounded to 63, and the top is 500 x 250 / 1000 = 125. At
// -1000 the top would be 250, so it is held at 250 - 63 = 187. Content that is no taller than the
// view has no thumb, and equal sizes count as that.
TEST(ScrollThumb, LengthAndTopFollowTheSizes) {
  const ThumbCase cases[] = {
      {250, 1000, -500, ScrollThumb{125, 63}},
      {250, 1000, -1000, ScrollThumb{187, 63}},  // kept inside the view
      {250, 250, 0, std::nullopt},
      {250, 100, 0, std::nullopt},
  };
  for (const ThumbCase& c : cases) {
    const auto thumb = ComputeScrollThumb(c.view, c.content, c.y);
    ASSERT_EQ(thumb.has_value(), c.thumb.has_value()) << c.view << " " << c.content;
    if (!thumb) continue;
    EXPECT_EQ(thumb->top, c.thumb->top);
    EXPECT_EQ(thumb->length, c.thumb->length);
  }
}

// A view of 300 x 250 over a content layer of rows 50 high.
class ScrollViewTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    view = new CScrollView(root, ScrollAxisMode::kVertical);
    view->Release();
    view->GetLayer()->SetWidth(300);
    view->GetLayer()->SetHeight(250);
    // The content starts 0 high and takes its height from its rows through auto_height, so 20 rows
    // of 50 make it 1000.
    content = Sized(view->GetLayer(), 300, 0);
    content->auto_height = true;
    auto* layout = new CLinearLayout(LayoutOrientation::kVertical, 0, 0);
    content->SetLayout(layout);
    layout->Release();
    view->AttachContent(content);
  }
  void AddRows(int n) {
    for (int i = 0; i < n; ++i) {
      CLayer* row = Sized(content, 300, 50);
      row->accepts_pointer = true;
      row->SetBackgroundColor(0xFF202020 + static_cast<uint32_t>(i));
    }
    // Runs the queued updates, so that the view knows the new content height before a test reads
    // its bounds or its thumb.
    ProcessUpdateQueue(GetUpdateQueue());
  }
  CScrollView* view = nullptr;
  CLayer* content = nullptr;
};

TEST_F(ScrollViewTest, ThePressOnARowGrabsTheThumbInItsOwnCoordinates) {
  AddRows(20);
  content->SetY(-500);
  // Thumb: length 250 - 750 x 250 / 1000 = 63... with 1000 of content.
  const auto thumb = view->Thumb();
  ASSERT_TRUE(thumb.has_value());
  // With the content at -500 the thumb starts at 125 and is 63 long, so the press is at 125 + 31 =
  // 156, its middle.
  const int32_t y = thumb->top + thumb->length / 2;
  Pointer(300 - 8, y, true);
  EXPECT_EQ(view->fling.drag.state.thumb_drag, 1) << "8 pixels from the right edge";
  // The release ends the first drag, so the next report is a new press that decides afresh whether
  // it grabs the thumb.
  Pointer(300 - 8, y, false);
  Pointer(300 - 6, y, true);
  EXPECT_EQ(view->fling.drag.state.thumb_drag, 0) << "6 pixels from the right edge";
  Pointer(300 - 6, y, false);
}

TEST_F(ScrollViewTest, ThumbDragMovesTheContentAgainstThePointer) {
  AddRows(20);
  const auto thumb = view->Thumb();
  ASSERT_TRUE(thumb.has_value());
  Pointer(292, thumb->top + 5, true);
  Pointer(292, thumb->top + 5 + 57, true);
  // 57000 / 456 is 125, so moving the thumb 57 pixels down moves the content 125 up.
  EXPECT_EQ(content->GetY(), -(57 * 1000 / 456));
  Pointer(292, thumb->top + 62, false);
}

// The lowest position is 250 - 251 = -1. The pointer is dragged 60 pixels up, yet the content must
// stop after one.
TEST_F(ScrollViewTest, ContentOnePixelTallerScrollsByExactlyOnePixel) {
  CLayer* row = Sized(content, 300, 251);
  row->accepts_pointer = true;
  ProcessUpdateQueue(GetUpdateQueue());
  EXPECT_EQ(view->fling.drag.state.min_y, -1);
  Pointer(100, 100, true);
  Pointer(100, 40, true);
  EXPECT_EQ(content->GetY(), -1) << "a minimum of -1 still limits";
  Pointer(100, 40, false);
  EXPECT_FALSE(view->Thumb().has_value() && view->Thumb()->length <= 0);
}

// Three rows are 150 high in a view of 250, so the bound is a positive 100. Five more make 400 and
// bring it to -150. The glide must end at the same limit as the drag.
TEST_F(ScrollViewTest, BoundsFollowTheContentThroughTheWatcher) {
  AddRows(3);
  EXPECT_EQ(view->fling.drag.state.min_y, 100);
  AddRows(5);
  EXPECT_EQ(view->fling.drag.state.min_y, 250 - 400);
  EXPECT_EQ(view->fling.glide_min_y, 250 - 400);
}

// A list of 300 x 230 over rows of 50.
class VerticalListTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    list = new CVerticalListContainer(root);
    list->Release();
    list->GetLayer()->SetWidth(300);
    list->GetLayer()->SetHeight(230);
  }
  // The row goes under the list's child layer and not the list's own, so it scrolls with the
  // content. The layer tree keeps it alive after Release, and the vector only borrows it.
  CWidget* AddRow(bool focusable) {
    auto* row = new CWidget(list->GetChildLayer());
    row->Release();
    row->GetLayer()->SetWidth(300);
    row->GetLayer()->SetHeight(50);
    row->SetFocusable(focusable, nullptr);
    row->SetState(WidgetState::kNormal);
    row->UpdateFocusRegistration();
    rows.push_back(row);
    return row;
  }
  void Key(ControlActionCode action) {
    static_cast<void>(GetPointerDispatcher().focus.OnKey(static_cast<uint32_t>(action)));
  }
  CLayer* Focused() { return GetPointerDispatcher().focus.FocusedLayer(); }
  CLayer* Content() { return list->GetChildLayer(); }

  CVerticalListContainer* list = nullptr;
  std::vector<CWidget*> rows;
};

TEST_F(VerticalListTest, ConstructionBuildsTheLayerTreeAndTheClass) {
  CLayer* view = list->ScrollView()->GetLayer();
  EXPECT_EQ(view->GetParent(), list->GetContentLayer());
  EXPECT_EQ(Content()->GetParent(), view);
  EXPECT_EQ(view->GetHeight(), 230);
  EXPECT_TRUE(list->IsClass(&kVerticalListClass));
  CWidget* row = AddRow(true);
  EXPECT_EQ(FindEnclosingVerticalList(row), list);
  // The search starts above the widget it is given, so a list does not count as its own enclosing
  // list.
  EXPECT_EQ(FindEnclosingVerticalList(list), nullptr);
}

// The global focus names the list, and the list's proxy names the row inside it. Four steps down
// reach row 4, which spans 200 to 250 in a view of 230, so the content has to move up by 20. That
// move is animated, hence Settle before the position is read.
TEST_F(VerticalListTest, DownScrollsTheStraddlingRowIntoViewAndFocusRecordsTheProxy) {
  for (int i = 0; i < 10; ++i) AddRow(true);
  BroadcastSetFocus(GetApplication(), rows[0]->GetLayer());
  EXPECT_EQ(list->GetLayer()->GetFocusProxy(), rows[0]->GetLayer());
  EXPECT_EQ(LastFocusedLayer, list->GetLayer());
  for (int i = 0; i < 4; ++i) Key(ControlActionCode::Down);
  EXPECT_EQ(Focused(), rows[4]->GetLayer());
  Settle();
  EXPECT_EQ(Content()->GetY(), 230 - 250);
}

// 230 / 50 gives four whole rows, so a page is 200 pixels. The position is read without a pass in
// between, so paging has to move at once. The view then spans 200 to 430, and row 5 at 250 to 300
// lies wholly inside it.
TEST_F(VerticalListTest, PageDownMovesByTheRowsThatFitAndFocusesInside) {
  for (int i = 0; i < 10; ++i) AddRow(true);
  BroadcastSetFocus(GetApplication(), rows[0]->GetLayer());
  Key(ControlActionCode::PageDown);
  EXPECT_EQ(Content()->GetY(), -200);
  EXPECT_EQ(Focused(), rows[5]->GetLayer());
  Key(ControlActionCode::PageUp);
  EXPECT_EQ(Content()->GetY(), 0);
}

// Row 0 cannot take the focus, so stepping up from row 1 would leave it out of reach above the
// view. The key scrolls to the very top instead, and the focus stays on row 1.
TEST_F(VerticalListTest, UpOnTheFirstFocusableRowActsAsHome) {
  AddRow(false);
  for (int i = 0; i < 9; ++i) AddRow(true);
  BroadcastSetFocus(GetApplication(), rows[1]->GetLayer());
  Content()->SetY(-60);
  Key(ControlActionCode::Up);
  Settle();
  EXPECT_EQ(Content()->GetY(), 0);
  EXPECT_EQ(Focused(), rows[1]->GetLayer());
}

// Three rows of 50 fit in 230, so there is nowhere to scroll, and no row can take the focus. The
// keys must still report themselves handled.
TEST_F(VerticalListTest, ShortContentNeverScrollsAndEndsWithoutFocusableRowsDoNothing) {
  for (int i = 0; i < 3; ++i) AddRow(false);
  for (auto action :
       {ControlActionCode::End, ControlActionCode::Home, ControlActionCode::PageDown, ControlActionCode::PageUp}) {
    EXPECT_TRUE(list->OnKey(static_cast<uint32_t>(action)));
  }
  EXPECT_TRUE(list->OnKey(kTouchLastRowAction));
  Settle();
  EXPECT_EQ(Content()->GetY(), 0);
  EXPECT_EQ(Focused(), nullptr);
  EXPECT_TRUE(list->OnKey(static_cast<uint32_t>(ControlActionCode::Down))) << "no proxy: handled";
}

// Row 4 ends at 250 and the view at 230, so the content goes to -20. There is no Settle here,
// because the reveal must not wait for an animation.
TEST_F(VerticalListTest, RevealMovesAtOnceSoTheFocusedRowEndsInside) {
  for (int i = 0; i < 10; ++i) AddRow(true);
  LastFocusedLayer = rows[4]->GetLayer();  // 200 to 250: half below the view
  list->OnMessage(static_cast<uint32_t>(WidgetMessage::kRevealFocus));
  EXPECT_EQ(Content()->GetY(), -20);
  // The focus was set by hand, so it is cleared by hand before TearDown checks it.
  LastFocusedLayer = nullptr;
}

TEST_F(VerticalListTest, SceneOfTextRowsScrolls) {
  const char16_t* texts[] = {
      u"Boot Priority",      u"Startreihenfolge", u"Priorité de démarrage", u"Prioridad de arranque",
      u"Приоритет загрузки", u"起動優先順位",     u"부팅 우선순위",         u"启动优先级",
      u"開機優先順序",       u"Fan Control"};
  for (const char16_t* text : texts) {
    CWidget* row = AddRow(true);
    row->GetLayer()->SetBackgroundColor(0xFF2B2C2D);
    auto* label = new CTextElement(row->GetContentLayer());
    label->Release();
    label->GetLayer()->SetWidth(280);
    label->GetLayer()->SetHeight(48);
    // The label starts at x 10, which leaves pixel (2, 2) of the top row to the background colour
    // that the last check reads.
    label->GetLayer()->SetX(10);
    label->GetLayer()->SetForegroundColor(0xFFFFFFFF);
    label->SetText(text);
  }
  BroadcastSetFocus(GetApplication(), rows[0]->GetLayer());
  Key(ControlActionCode::PageDown);
  Settle();
  DumpScreen("vertical_list");
  EXPECT_EQ(Content()->GetY(), -200);
  // The row at the top of the viewport now is the fifth, drawn in its colour.
  EXPECT_EQ(ScreenPixel(2, 2), 0xFF2B2C2D);
}

}  // namespace

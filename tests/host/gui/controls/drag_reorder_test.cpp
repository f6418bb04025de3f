// The reorderable list and the flow container, dragged with a scripted
// pointer through the real event loop.
#include <array>
#include <cstring>
#include <vector>

#include "boot/post_keys.h"
#include "gui/containers/flow_container.h"
#include "gui/containers/reorderable_list.h"
#include "gui/focus_manager.h"
#include "gui/pointer_dispatcher.h"
#include "gui/screen_scale.h"
#include "gui/update_queue.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

// A made-up, non-null context address. RecordOrder ignores the item it is handed, so nothing here
// reads through it.
ItemDescriptor* const kItem = reinterpret_cast<ItemDescriptor*>(uintptr_t{0x2000});
// Holds one entry per reported order, oldest first. It outlives a single test, which is why SetUp
// empties it.
std::vector<std::vector<uint16_t>> reports;

// Keeps only activations that carry no argument. The new order is read from LentCommitValue as raw
// bytes, two per id, so twelve ids arrive as 24 bytes. They are copied into a vector of their own
// so that a later commit cannot change an earlier report.
void RecordOrder(ItemDescriptor*, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  if (code != WidgetNotifyCode::kActivated || argument) return;
  std::vector<uint16_t> ids(LentCommitValue.size() / sizeof(uint16_t));
  std::memcpy(ids.data(), LentCommitValue.data(), ids.size() * sizeof(uint16_t));
  reports.push_back(ids);
}

class DragReorderTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    reports.clear();
  }
  // Presses the layer at its middle, moves the pointer by (dx, dy) in
  // steps of at most 10 pixels, and releases there.
  void Drag(CLayer* item, int32_t dx, int32_t dy) {
    // The start point is taken before the press, because the item itself moves during the drag and
    // its screen position would shift under the loop.
    int32_t x = item->GetScreenX() + item->GetWidth() / 2;
    int32_t y = item->GetScreenY() + item->GetHeight() / 2;
    // The pointer first arrives without a button, then presses at the same place, so the press
    // does not count as movement.
    Report(x, y);
    Report(x, y, true);
    // The added step keeps at least one held move for short drags. With dy = 30 there are 30 / 10
    // + 1 = 4 steps, at 7, 15, 22 and 30; the last one always lands exactly on (dx, dy) because i
    // equals steps.
    const int32_t steps = std::max(std::abs(dx), std::abs(dy)) / 10 + 1;
    for (int32_t i = 1; i <= steps; ++i) Report(x + dx * i / steps, y + dy * i / steps, true);
    Report(x + dx, y + dy);
  }
  // Creates every item at 0, 0 and leaves the placing to the container's layout. The returned
  // vector keeps creation order, so items[i] still names the same layer after a drag has changed
  // the child chain.
  std::vector<CLayer*> AddItems(CWidget* container, int count, int32_t w, int32_t h) {
    std::vector<CLayer*> items;
    for (int i = 0; i < count; ++i) {
      CWidget* item = Make<CWidget>(container->GetChildLayer(), 0, 0, w, h);
      item->GetLayer()->SetBackgroundColor(0xFF1CECFE - static_cast<uint32_t>(i));
      item->SetFocusable(true, nullptr);
      item->SetState(WidgetState::kNormal);
      // Items register for focus in creation order, which is the order FocusOrder reads back until
      // a drop changes it.
      item->UpdateFocusRegistration();
      items.push_back(item->GetLayer());
    }
    // One relayout after the last item replaces the 0, 0 positions with the container's own.
    container->GetChildLayer()->Relayout();
    return items;
  }
  // Reads the sibling chain, which is the order the layout works with and not the order of
  // creation.
  static std::vector<CLayer*> Children(CLayer* layer) {
    std::vector<CLayer*> children;
    for (CLayer* c = layer->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) children.push_back(c);
    return children;
  }
  // Walks the dispatcher's focus list from its oldest entry to its newest. Tests compare it with
  // the child chain to see that a drop reorders both.
  static std::vector<CLayer*> FocusOrder() {
    std::vector<CLayer*> order;
    for (FocusTargetNode* n = GetPointerDispatcher().focus.oldest; n != nullptr; n = n->newer)
      order.push_back(n->layer);
    return order;
  }
};

// A vertical list of `count` items 40 high, starting at offset 5 with
// spacing 5, whose ids are 100, 101, ...
class ReorderableListTest : public DragReorderTest {
 protected:
  // The ids are set after the items exist, since they are given to the children by place. The
  // default height of 700 holds twelve items, which end at 5 + 12 * 45 = 545.
  void Build(int count, int32_t height = 700) {
    list = Make<CScrollFlowContainer>(root, 100, 20, 300, height);
    list->SetCallbackContext(kItem);
    list->SetCallback(RecordOrder);
    StyleList style;
    // Direction 0 stacks vertically. Both spacings are 5, so the first item lies at 5 and the
    // second at 5 + 40 + 5 = 50.
    style.Add32(StylePropertyId::kLayoutDirection, 0).Add32(StylePropertyId::kLayoutSpacingA, 5);
    style.Add32(StylePropertyId::kLayoutSpacingB, 5);
    list->ApplyProperties(style.Head());
    items = AddItems(list, count, 200, 40);
    std::vector<uint16_t> ids;
    for (int i = 0; i < count; ++i) ids.push_back(static_cast<uint16_t>(100 + i));
    SetIds(ids);
    Frame();
  }
  // The value is a fixed-size record with a count and a pointer to the ids, so the length passed
  // on is that of the record, whatever the number of ids.
  void SetIds(const std::vector<uint16_t>& ids) {
    PoolPtr<uint8_t> value = AllocateZeroed<uint8_t>(sizeof(ItemIdList));
    const ItemIdList record{BindingKind::kOptionList, static_cast<uint16_t>(ids.size()), ids.data()};
    std::memcpy(value.Get(), &record, sizeof(record));
    list->SetValue(std::move(value), sizeof(record));
  }
  // Ids in chain order, to be compared with a reported order place by place.
  std::vector<int32_t> ChildIds() {
    std::vector<int32_t> ids;
    for (CLayer* child : Children(list->GetChildLayer())) ids.push_back(child->GetId());
    return ids;
  }
  CScrollFlowContainer* list = nullptr;
  std::vector<CLayer*> items;
};

TEST_F(ReorderableListTest, ItemsStackFromTheStartOffsetAndTheExtentCoversThem) {
  Build(3);
  EXPECT_EQ(items[0]->GetY(), 5);
  EXPECT_EQ(items[1]->GetY(), 50);
  EXPECT_EQ(items[2]->GetY(), 95);
  // The last item ends at 95 + 40 = 135, and another 5 follows it.
  EXPECT_EQ(list->LineLayout()->height_extent, 140);
  EXPECT_EQ(list->GetChildLayer()->GetHeight(), 140) << "the row layer takes the extent";
}

// Items beyond the viewport stay where the line puts them, and a drag is
// bounded by the line's end, not by the viewport's.
TEST_F(ReorderableListTest, ALineLongerThanTheViewportKeepsItsEnd) {
  // The fifth item lies at 5 + 4 * 45 = 185, wholly below the viewport of 100.
  Build(5, 100);
  EXPECT_EQ(items[4]->GetY(), 185);
  items[4]->SetY(200);
  // Runs the queued layout pass directly. No drag is going on, so the pass puts the item back in
  // its slot.
  ProcessUpdateQueue(GetUpdateQueue());
  EXPECT_EQ(items[4]->GetY(), 185);
}

TEST_F(ReorderableListTest, DraggingTheFirstOfTwelvePastTheSecondSwapsOnlyThoseTwo) {
  Build(12);
  // 30 pixels is more than half of an item's 40, which is enough to trade places with the next one
  // but not with the one after it.
  Drag(items[0], 0, 30);
  Frame();
  Snapshot("reorderable_list", 100, 20, 300, 560);
  ASSERT_EQ(reports.size(), 1U);
  std::vector<uint16_t> expected = {101, 100};
  for (uint16_t id = 102; id < 112; ++id) expected.push_back(id);
  EXPECT_EQ(reports[0], expected) << "all twelve are reported, the ten behind in place";
  EXPECT_EQ(items[0]->GetY(), 50);
  EXPECT_EQ(items[1]->GetY(), 5);
  for (int i = 2; i < 12; ++i) EXPECT_EQ(items[i]->GetY(), 5 + 45 * i) << i;
  const std::vector<CLayer*> chain = Children(list->GetChildLayer());
  EXPECT_EQ(chain[0], items[1]);
  EXPECT_EQ(chain[1], items[0]);
  EXPECT_EQ(FocusOrder()[0], items[1]) << "the focus order follows";
  EXPECT_EQ(FocusOrder()[1], items[0]);
  EXPECT_EQ(FocusOrder()[11], items[11]);
  // The reported order, set back as the value, names each child by its place.
  SetIds(reports[0]);
  EXPECT_EQ(ChildIds()[0], 101);
  EXPECT_EQ(ChildIds()[1], 100);
}

TEST_F(ReorderableListTest, ADragShortOfHalfAnItemOrSidewaysPutsItBack) {
  Build(3);
  // 15 pixels down is less than half of 40, so the order stays. The drop is still reported once,
  // with the ids unchanged.
  Drag(items[0], 80, 15);
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_EQ(reports[0], (std::vector<uint16_t>{100, 101, 102}));
  EXPECT_EQ(items[0]->GetX(), 0) << "a vertical list holds its items on their x";
  EXPECT_EQ(items[0]->GetY(), 5);
}

TEST_F(ReorderableListTest, ADragBeyondTheEndsIsHeldInsideTheStartOffset) {
  Build(3);
  // Slot 95 is the lowest place that still leaves 5 free below the item: 140 - 40 - 5. Upwards the
  // bound is the start offset of 5.
  Drag(items[2], 0, 300);
  EXPECT_EQ(items[2]->GetY(), 95);
  Drag(items[0], 0, -100);
  EXPECT_EQ(items[0]->GetY(), 5);
  EXPECT_EQ(reports.back(), (std::vector<uint16_t>{100, 101, 102}));
}

// An item taller than the list once made the two bounds undo each other
// for ever; the low bound wins and the pass comes to rest.
TEST_F(ReorderableListTest, AnItemTallerThanTheListComesToRest) {
  Build(1);
  items[0]->SetHeight(400);
  list->GetChildLayer()->SetHeight(100);
  items[0]->SetY(60);
  // Returning from this call is part of the test: a pass that kept moving the item between its
  // bounds would never empty the queue.
  ProcessUpdateQueue(GetUpdateQueue());
  EXPECT_EQ(items[0]->GetY(), 5);
}

TEST_F(ReorderableListTest, ARemovedItemLeavesTheCountAndIsNoLongerDragged) {
  Build(3);
  CLineLayout* layout = list->LineLayout();
  ASSERT_EQ(layout->ChildCount(), 3);
  list->GetChildLayer()->RemoveChild(items[2]);
  EXPECT_EQ(layout->ChildCount(), 2);
  EXPECT_EQ(layout->Dragged(), nullptr);
  Drag(items[1], 0, -30);
  // The report names two ids only, so the removed item's 102 is gone from the order as well as
  // from the count.
  EXPECT_EQ(reports.back(), (std::vector<uint16_t>{101, 100}));
}

TEST_F(ReorderableListTest, UpOnTheFirstItemGoesToTheOwnerAndDownStepsTheFocus) {
  Build(3);
  BroadcastSetFocus(GetApplication(), items[0]);
  // Focus on an item also makes it the list's focus proxy, the child that stands for the list when
  // keys arrive.
  EXPECT_EQ(list->GetLayer()->GetFocusProxy(), items[0]);
  EXPECT_EQ(GetPointerDispatcher().focus.FocusedLayer(), items[0]);
  fake.TextInput().PushKey(SCAN_DOWN, 0);
  Frame();
  EXPECT_EQ(GetPointerDispatcher().focus.FocusedLayer(), items[1]);
  // The first Up steps back from item 1 to item 0. The second finds no item above, is handed on by
  // the list, and leaves the focus where it was.
  fake.TextInput().PushKey(SCAN_UP, 0);
  Frame();
  fake.TextInput().PushKey(SCAN_UP, 0);
  Frame();
  EXPECT_EQ(GetPointerDispatcher().focus.FocusedLayer(), items[0]) << "passed up, and the root takes no step";
}

TEST_F(ReorderableListTest, KeysWithoutAFocusedItemDoNothing) {
  Build(2);
  // Build gives no item the focus, so the key is returned as not handled and stays free for
  // others.
  EXPECT_FALSE(list->OnKey(static_cast<uint32_t>(ControlActionCode::Down)));
}

class FlowContainerTest : public DragReorderTest {
 protected:
  void Build(int count) {
    flow = Make<CFlowContainer>(root, 50, 50, 330, 200);
    StyleList style;
    for (StylePropertyId id : {StylePropertyId::kLayoutValue1, StylePropertyId::kLayoutValue2,
                               StylePropertyId::kLayoutValue3, StylePropertyId::kLayoutValue4}) {
      // All four values are 10, so the expected places hold whichever edge or gap each one sets.
      style.Add32(id, 10);
    }
    flow->ApplyProperties(style.Head());
    items = AddItems(flow, count, 100, 20);
    Frame();
  }
  CFlowContainer* flow = nullptr;
  std::vector<CLayer*> items;
};

TEST_F(FlowContainerTest, ItemsWrapIntoRows) {
  Build(4);
  // Two items take 10 + 100 + 10 + 100 = 220 of the 330 pixels. A third would start at 230 and end
  // at 330, with no room for the margin, so it opens a second row at 10 + 20 + 10 = 40.
  EXPECT_EQ(items[0]->GetX(), 10);
  EXPECT_EQ(items[1]->GetX(), 120);
  EXPECT_EQ(items[2]->GetX(), 10);
  EXPECT_EQ(items[2]->GetY(), 40);
  EXPECT_EQ(items[3]->GetX(), 120);
  EXPECT_EQ(items[3]->GetY(), 40);
}

TEST_F(FlowContainerTest, DraggingPastTheNeighbourSwapsAndTheFocusOrderFollows) {
  Build(2);
  // 70 pixels pass half of the neighbour's width of 100, so the two swap; the drag of 30 further
  // down does not and is undone.
  Drag(items[0], 70, 0);
  EXPECT_EQ(items[0]->GetX(), 120);
  EXPECT_EQ(items[1]->GetX(), 10);
  EXPECT_EQ(FocusOrder(), (std::vector<CLayer*>{items[1], items[0]}));
  Drag(items[1], 30, 0);
  EXPECT_EQ(items[1]->GetX(), 10) << "short of half its width it goes back";
}

TEST_F(FlowContainerTest, ADragIsHeldInsideTheMargins) {
  Build(2);
  // Item 1 is already the last one, so a drag to the far corner changes no order and it returns to
  // x = 10 + 100 + 10.
  Drag(items[1], 200, 300);
  EXPECT_EQ(items[1]->GetX(), 120);
  EXPECT_EQ(items[1]->GetY(), 10);
}

// More items than the old fixed order list held.
TEST_F(FlowContainerTest, ADropOrdersEveryItemHoweverMany) {
  // Made without Build, so no spacing style is applied. The items need 14 * 60 = 840 of the 1000
  // pixels, and the drag of 40 passes half of one item, so just the first two trade places.
  flow = Make<CFlowContainer>(root, 0, 0, 1000, 100);
  items = AddItems(flow, 14, 60, 20);
  Frame();
  Drag(items[0], 40, 0);
  const std::vector<CLayer*> order = FocusOrder();
  ASSERT_EQ(order.size(), 14U);
  EXPECT_EQ(order[0], items[1]);
  EXPECT_EQ(order[1], items[0]);
  EXPECT_EQ(order[13], items[13]);
}

}  // namespace

/*
 * Drives tree nodes inside a vertical list through expansion, arrow keys, clicks, reordering and
 * value changes. The fixture builds the list under the root layer, and each test hangs nodes below
 * it or below one another. Expanding or collapsing changes sizes and visibility through the update
 * queue, so tests call Settle before they read the geometry. Keys go to the application's focus
 * manager, which delivers them to whichever layer BroadcastSetFocus chose.
 */
#include "gui/containers/tree_node.h"

#include <cstring>
#include <vector>

#include "boot/post_keys.h"
#include "gui/animation.h"
#include "gui/containers/vertical_list.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/update_queue.h"
#include "tests/host/gui/text_fixture.h"

namespace {

// A list of 300 x 230 whose rows are tree nodes.
class TreeNodeTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    list = new CVerticalListContainer(root);
    // Drops the creator's reference; the layer tree keeps the container alive, so list is a plain
    // pointer that owns nothing.
    list->Release();
    list->GetLayer()->SetWidth(300);
    list->GetLayer()->SetHeight(230);
  }
  void TearDown() override {
    ReleaseAnimationManager();
    TextTest::TearDown();
  }
  // Builds an expandable, focusable node and returns a pointer that owns nothing. The state and
  // focusability are set before UpdateFocusRegistration, so that the registration sees their final
  // values. The automatic height lets a node grow when its sub-nodes appear.
  CTreeNodeContainer* Node(CLayer* under, WidgetState state = WidgetState::kNormal) {
    auto* node = new CTreeNodeContainer(under);
    node->Release();
    node->GetLayer()->auto_height = true;
    node->GetLayer()->SetWidth(300);
    node->expandable = 1;
    node->ApplyProperties(nullptr);
    node->SetFocusable(true, nullptr);
    node->SetState(state);
    node->UpdateFocusRegistration();
    return node;
  }
  CTreeNodeContainer* Top() { return Node(list->GetChildLayer()); }
  CTreeNodeContainer* Sub(CTreeNodeContainer* parent, WidgetState state = WidgetState::kNormal) {
    return Node(parent->GetChildLayer(), state);
  }
  // Runs the queued layout work alone, without the full pass that also paints.
  void Settle() { ProcessUpdateQueue(GetUpdateQueue()); }
  void Key(ControlActionCode action) {
    static_cast<void>(GetPointerDispatcher().focus.OnKey(static_cast<uint32_t>(action)));
  }
  CLayer* Focused() { return GetPointerDispatcher().focus.FocusedLayer(); }

  CVerticalListContainer* list = nullptr;
};

TEST_F(TreeNodeTest, NestedNodesAppearWithTheirParentButDisabledOnesNever) {
  CTreeNodeContainer* top = Top();
  CTreeNodeContainer* child = Sub(top);
  CTreeNodeContainer* grandchild = Sub(child);
  CTreeNodeContainer* disabled = Sub(top, WidgetState::kDisabled);
  EXPECT_FALSE(child->GetLayer()->GetVisible());
  child->Expand();  // remembered while its parent is collapsed
  top->Expand();
  Settle();
  EXPECT_TRUE(child->GetLayer()->GetVisible());
  EXPECT_TRUE(grandchild->GetLayer()->GetVisible()) << "the expanded sub-node shows its own at once";
  EXPECT_FALSE(disabled->GetLayer()->GetVisible());
  EXPECT_EQ(child->GetLayer()->GetY(), kTreeHeaderHeight);
  // Three headers count: top, child and grandchild. The disabled node takes no room although its
  // parent is open.
  EXPECT_EQ(top->GetLayer()->GetHeight(), 3 * kTreeHeaderHeight) << "the list grows with the tree";
  top->Collapse();
  Settle();
  EXPECT_EQ(top->GetLayer()->GetHeight(), kTreeHeaderHeight);
}

// Right opens the focused node and Left closes it again; a node that
// cannot open stays closed.
TEST_F(TreeNodeTest, RightExpandsTheFocusedNodeAndLeftCollapsesIt) {
  CTreeNodeContainer* top = Top();
  CTreeNodeContainer* child = Sub(top);
  Settle();
  BroadcastSetFocus(GetApplication(), top->GetLayer());
  Key(ControlActionCode::Right);
  Settle();
  EXPECT_TRUE(child->GetLayer()->GetVisible());
  EXPECT_EQ(top->GetLayer()->GetHeight(), 2 * kTreeHeaderHeight);
  Key(ControlActionCode::Left);
  Settle();
  EXPECT_FALSE(child->GetLayer()->GetVisible());
  EXPECT_EQ(top->GetLayer()->GetHeight(), kTreeHeaderHeight);
  // The node is collapsed and still focused at this point, so the flag alone keeps Right from
  // opening it.
  top->expandable = 0;
  Key(ControlActionCode::Right);
  Settle();
  EXPECT_FALSE(child->GetLayer()->GetVisible()) << "a node that cannot open stays closed";
}

TEST_F(TreeNodeTest, ArrowsWalkTheVisibleNodesInPreOrder) {
  CTreeNodeContainer* first = Top();
  CTreeNodeContainer* a = Sub(first);
  CTreeNodeContainer* b = Sub(first);
  CTreeNodeContainer* b1 = Sub(b);
  CTreeNodeContainer* second = Top();
  // With first and b open, the visible order is first, a, b, b1, second. Up from second must
  // therefore go down into b's children and land on b1, not on b.
  first->Expand();
  b->Expand();
  Settle();
  BroadcastSetFocus(GetApplication(), first->GetLayer());
  Key(ControlActionCode::Down);
  EXPECT_EQ(Focused(), a->GetLayer());
  Key(ControlActionCode::Up);
  EXPECT_EQ(Focused(), first->GetLayer());
  BroadcastSetFocus(GetApplication(), second->GetLayer());
  Key(ControlActionCode::Up);
  EXPECT_EQ(Focused(), b1->GetLayer()) << "the previous sibling's last visible descendant";
  Key(ControlActionCode::Down);
  EXPECT_EQ(Focused(), second->GetLayer());
  Key(ControlActionCode::Left);
  Key(ControlActionCode::Down);
  EXPECT_EQ(Focused(), second->GetLayer()) << "nothing after the last node";
}

TEST_F(TreeNodeTest, ClicksToggleOnTheIconOnly) {
  CTreeNodeContainer* node = Top();
  Sub(node);
  // The icon reaches to x = 20 inclusive: a click there toggles, while x = 21 already belongs to
  // the rest of the header and leaves the node open.
  node->OnClick(20, 5, 1, nullptr);
  EXPECT_TRUE(node->Expanded());
  node->OnClick(21, 5, 1, nullptr);
  EXPECT_TRUE(node->Expanded());
  node->OnClick(20, 5, 1, nullptr);
  EXPECT_FALSE(node->Expanded());
}

TEST_F(TreeNodeTest, FocusRevealsAHeaderBelowTheViewportAtOnce) {
  std::vector<CTreeNodeContainer*> nodes;
  for (int i = 0; i < 11; ++i) nodes.push_back(Top());
  Settle();
  // The tenth header spans 207 to 230; the eleventh ends 23 below the view.
  BroadcastSetFocus(GetApplication(), nodes[10]->GetLayer());
  // Eleven headers of 23 make 253, and the view shows 230, so the content moves up by 23. Nothing
  // is settled after the focus change, because the reveal must already have happened.
  EXPECT_EQ(list->GetChildLayer()->GetY(), -23);
  EXPECT_EQ(list->GetLayer()->GetFocusProxy(), nodes[10]->GetLayer());
}

TEST_F(TreeNodeTest, RemovedSubNodesLeaveTheOrderAndTheTitleStaysFirst) {
  CTreeNodeContainer* node = Top();
  CTreeNodeContainer* a = Sub(node);
  CTreeNodeContainer* b = Sub(node);
  Sub(node);
  node->Expand();
  node->GetChildLayer()->RemoveChild(a->GetLayer());
  // The title shares the child layer with the sub-nodes but is not counted, so two of the three
  // sub-nodes remain.
  EXPECT_EQ(node->TreeLayout()->ChildCount(), 2);
  // Swapping puts the unnamed third sub-node before b. ApplyOrder then rearranges the layers as
  // title, third, b, and two Down keys from the node must follow that same order.
  node->TreeLayout()->MutableOrder().Swap(0, 1);
  node->TreeLayout()->ApplyOrder(node->GetChildLayer());
  EXPECT_EQ(node->GetChildLayer()->GetFirstChild(), node->Title()->GetLayer());
  EXPECT_EQ(node->GetChildLayer()->GetLastChild(), b->GetLayer());
  BroadcastSetFocus(GetApplication(), node->GetLayer());
  Key(ControlActionCode::Down);
  Key(ControlActionCode::Down);
  EXPECT_EQ(Focused(), b->GetLayer());
}

}  // namespace

namespace {

// A value that formats to no text leaves the title empty, not pointing at
// the text it showed before; the pass then paints it.
TEST_F(TreeNodeTest, AValueWithoutTextLeavesTheTitleEmpty) {
  CTreeNodeContainer* top = Top();
  top->SetValueType(WidgetValueType::kString);
  const char16_t title[] = u"Boot";
  PoolPtr<uint8_t> value = AllocateZeroed<uint8_t>(sizeof(title));
  std::memcpy(value.Get(), title, sizeof(title));
  // The size of 10 bytes includes the end mark, yet the title's length is 4.
  top->SetValue(std::move(value), sizeof(title));
  EXPECT_EQ(top->Title()->Length(), 4);
  top->SetValueType(static_cast<WidgetValueType>(0));  // no text form
  top->SetValue(AllocateZeroed<uint8_t>(2), 2);
  EXPECT_EQ(top->Title()->Length(), 0);
  Pass();
}

}  // namespace

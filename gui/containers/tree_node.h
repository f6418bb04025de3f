// CTreeNodeContainer: one node of a collapsible tree inside a vertical list.
// A 23-pixel header shows the title, an expand icon on the left and an
// action icon on the right; below it the sub-nodes (tree nodes or any
// widgets) hang under the child layer, which a tree layout indents. The
// arrows walk the visible nodes in pre-order, left and right collapse and
// expand, and enter or a click on the action spot activates the node.
//
// Layers: own layer, content layer (clips), child layer with the layout,
// whose first child is the title and whose later children are sub-nodes.
#pragma once

#include "gui/containers/tree_layout.h"
#include "gui/text/text_element.h"
#include "gui/widgets/widget.h"

inline constexpr int32_t kTreeHeaderHeight = 23;

enum class TreeNodeProperty : uint32_t {
  kTitleVerticalAlign = 328,
  kTitleX = 333,
  kExpandable = 348,
  kExpandedIcon = 599,
  kCollapsedIcon = 600,
  kSpareIcon = 601,
  kActionIcon = 602,
  kHotActionIcon = 603,
};

// Which way RevealTreeNodeInList puts the header.
enum class RevealEdge : int32_t { kTop = 1, kBottom = 2 };

class CTreeNodeContainer final : public CWidget {
 public:
  explicit CTreeNodeContainer(CLayer* parent);

  void Paint(gfx::Canvas& canvas) override;
  void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t code) override;
  void ApplyProperties(const StylePropertyList* list) override;
  void SetValue(PoolPtr<uint8_t> value, UINTN size) override;
  void SetState(WidgetState state) override;
  CLayer* GetChildLayer() override { return child_; }

  void Collapse();
  void Expand();
  void NotifyActivated();
  bool Expanded() const { return expanded_ != 0; }
  bool HiddenForGood() const { return hidden_for_good_ != 0; }
  CTextElement* Title() const { return title_; }
  CTreeLayout* TreeLayout() const { return layout_; }

  uint8_t expandable = 0;
  uint16_t collapsed_icon = 0;
  uint16_t expanded_icon = 0;
  uint16_t spare_icon = 0;
  uint16_t action_icon = 0;
  uint16_t hot_action_icon = 0;

 private:
  void SetChildrenShown(bool shown);
  void PageBy(bool up);
  void OnChildFocusIn();
  void OnRelayout();
  void FromList(uint32_t code);
  void ApplyTreeProperty(const StylePropertyList& node);
  int32_t ContentWidth();
  bool InHotSpot(int32_t x, int32_t y);

  CLayer* child_ = nullptr;        // under the content layer, which owns it
  CTreeLayout* layout_ = nullptr;  // the child layer's
  CTextElement* title_ = nullptr;  // lives with its layer
  int32_t last_extent_ = -1;
  PoolPtr<CHAR16> title_text_;
  uint8_t expanded_ = 0;
  uint8_t hidden_for_good_ = 0;
  uint8_t hot_ = 0;
};

CTreeNodeContainer* FindEnclosingTreeNode(CWidget* widget);
// The layer of the next or previous visible node in pre-order, or null.
CLayer* FindNextTreeNode(CTreeNodeContainer* node, bool continuation);
CLayer* FindPrevTreeNode(CLayer* from, bool continuation);
// Moves the list content at once so that the node's header lies at the top
// or the bottom of the viewport.
void RevealTreeNodeInList(CTreeNodeContainer* node, CLayer* list_content, CLayer* viewport, RevealEdge edge);

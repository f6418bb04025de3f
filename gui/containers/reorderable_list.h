// CScrollFlowContainer: a scrolling list, vertical or horizontal, whose
// items the user reorders by dragging them along it, such as a priority
// list. Its value names the items by 16-bit ids; after a drop it re-chains
// the items in their new order, makes the focus order follow, and reports
// the ids in that order. Layers: own layer, content layer (the viewport),
// the scroll view's layer, then the row layer with the items.
#pragma once

#include "gui/containers/line_layout.h"
#include "gui/containers/scroll_view.h"
#include "gui/widgets/widget.h"

// The value: the items' ids in child order, laid out as an option list.
struct ItemIdList {
  BindingKind kind;  // kOptionList
  uint16_t count;
  const uint16_t* ids;  // borrowed for the call
};

enum class ListDirection : int32_t { kVertical = 0, kHorizontal = 1 };

class CScrollFlowContainer final : public CWidget {
 public:
  explicit CScrollFlowContainer(CLayer* parent);

  void OnPointerUp(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t code) override;
  void ApplyProperties(const StylePropertyList* list) override;
  void SetValue(PoolPtr<uint8_t> value, UINTN size) override;
  CLayer* GetChildLayer() override { return row_; }

  // Lays the items out again and scrolls back to the start, after the
  // front end changed them.
  void Relayout();
  CLineLayout* LineLayout() const { return layout_; }
  CScrollView* ScrollView() const { return view_; }
  ListDirection Direction() const { return static_cast<ListDirection>(layout_values[0]); }

  int32_t pass_up_at_ends = 1;

 private:
  void Drop();
  void ReportOrder(const CLayer* const* order, int32_t count);
  bool Step(bool forward);
  bool Jump(bool home);
  void ScrollTo(CLayer* item, ScrollEdge edge, int32_t margin);
  void FocusItem(CLayer* item);
  bool Across(ScrollAxis* axis) const;
  int32_t ArrowMargin() const;
  int32_t EndMargin() const;

  CScrollView* view_ = nullptr;    // owned by its layer
  CLayer* row_ = nullptr;          // owned by the scroll view's layer
  CLineLayout* layout_ = nullptr;  // owned by the row layer
  int32_t applied_height_ = -1;
  int32_t applied_width_ = -1;
  bool watching_ = false;
};

// CVerticalListContainer: the scrolling list of the setup pages. Its rows
// hang under a list content layer that a vertical linear layout stacks
// inside a scroll view; the list moves the focus over its focusable rows
// with the arrow, home, end and page keys, keeps the focused row in view,
// and records it as its layer's focus proxy on the way up.
//
// Layers: own layer, then the widget's content layer (the viewport), then
// the scroll view's layer, then the list content layer with the rows.
#pragma once

#include "gui/containers/linear_layout.h"
#include "gui/containers/scroll_view.h"
#include "gui/widgets/widget.h"

// Action 25 has the end row run its focus handlers without moving the focus.
inline constexpr uint32_t kTouchLastRowAction = 25;

class CVerticalListContainer : public CWidget {
 public:
  explicit CVerticalListContainer(CLayer* parent);

  bool OnKey(uint32_t action) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t code) override;
  void ApplyProperties(const StylePropertyList* list) override;
  CLayer* GetChildLayer() override { return list_; }

  CScrollView* ScrollView() const { return view_; }
  CLinearLayout* ListLayout() const { return layout_; }

 protected:
  // The horizontal list builds the same tree across.
  CVerticalListContainer(CLayer* parent, ScrollAxisMode mode, LayoutOrientation orientation);

 private:
  bool StepUp();
  bool StepDown();
  bool JumpHome();
  bool JumpEnd(bool focus);
  bool PageDown();
  bool PageUp();
  void FocusFirstInside(int32_t top, int32_t bottom);
  void RevealFocus();
  void OnChildFocusIn();
  void OnRelayout();
  int32_t MarginY() const;
  int32_t MarginX() const;

  CScrollView* view_ = nullptr;      // owned by its layer
  CLayer* list_ = nullptr;           // owned by the scroll view's layer
  CLinearLayout* layout_ = nullptr;  // owned by the list content layer
};

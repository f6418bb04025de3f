// CHorizontalListContainer: a row of items that scrolls sideways, such as
// the tab strip of the main setup page. Left and right move the focus
// along the row, wrapping unless told not to, keep the focused item in view
// and may activate each item as it takes the focus.
#pragma once

#include "gui/containers/vertical_list.h"

enum class HorizontalListProperty : uint32_t { kActivateFocused = 388, kNoWrap = 400 };

class CHorizontalListContainer final : public CVerticalListContainer {
 public:
  explicit CHorizontalListContainer(CLayer* parent);

  bool OnKey(uint32_t action) override;
  void OnMessage(uint32_t code) override;
  void ApplyProperties(const StylePropertyList* list) override;

  uint8_t activate_on_focus = 0;
  uint8_t no_wrap = 0;

 private:
  bool Step(bool forward);
  bool Jump(bool home);
  void FocusItem(CLayer* item, bool activate);
  void ScrollTo(CLayer* item, ScrollEdge edge);
  int32_t Margin() const;
};

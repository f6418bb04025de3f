// A clickable picture: the front layer shows the normal pack picture, a
// back layer holds the same picture hidden, and a click reports
// activation.
#pragma once

#include "gui/widgets/widget.h"

class CImageSwitch final : public CWidget {
 public:
  explicit CImageSwitch(CLayer* parent);

  void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const StylePropertyList* list) override;
  void SetState(WidgetState state) override;
  CLayer* GetChildLayer() override { return GetLayer(); }
  void UpdateStateColors() override;

  CLayer* Front() const { return front_; }
  CLayer* Back() const { return back_; }

 private:
  CLayer* front_;
  CLayer* back_;
};

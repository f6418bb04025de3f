// A picture that follows the widget's state: a main picture layer for the
// normal, focused and disabled looks, and a hover picture layer above it.
#pragma once

#include "gui/widgets/widget.h"

class CImageButton : public CWidget {
 public:
  explicit CImageButton(CLayer* parent);

  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const StylePropertyList* list) override;
  void SetState(WidgetState state) override;
  CLayer* GetChildLayer() override { return main_; }
  void UpdateStateColors() override;

  CLayer* MainPicture() const { return main_; }
  CLayer* HoverPicture() const { return hover_; }

 protected:
  bool Inert() { return GetState() != WidgetState::kNormal; }

 private:
  CLayer* main_;
  CLayer* hover_;  // created second, so drawn above the main picture
};

// CStackContainer: a group of items packed by a stack layout, highlighted as
// a whole while one of them has the focus or the pointer (its focus image,
// or a background strip inset 3 pixels), and reporting focus entering and
// leaving the group to the front end.
#pragma once

#include "gui/containers/stack_layout.h"
#include "gui/widgets/widget.h"

enum class StackProperty : uint32_t { kPlacementMode = 407 };
// The notification of a focus change of the group; argument 3 on leaving.
inline constexpr auto kGroupFocusNotice = static_cast<WidgetNotifyCode>(3);
inline constexpr int32_t kGroupFocusLeft = 3;
// A message that the group takes and does nothing with.
inline constexpr uint32_t kStackIgnoredMessage = 0x9001;

class CStackContainer final : public CWidget {
 public:
  explicit CStackContainer(CLayer* parent);

  bool OnKey(uint32_t action) override { return false; }
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t code) override;
  void ApplyProperties(const StylePropertyList* list) override;
  CLayer* GetChildLayer() override { return children_; }
  CLayer* Strip() const { return strip_; }
  CStackLayout* StackLayout() const { return layout_; }

  int32_t placement_mode = 0;
  uint8_t hover = 0;
  uint8_t focus = 0;

 private:
  bool HasFocusImage() const;
  void ShowHighlight(bool for_hover);
  void HideHighlight();
  void Cycle(bool forward);
  void Report(WidgetCallbackArgument argument);

  CLayer* strip_ = nullptr;     // under the content layer, first
  CLayer* children_ = nullptr;  // under the content layer, above the strip
  CStackLayout* layout_ = nullptr;
  int32_t measured_height_ = -1;
};

// A push button whose text is its formatted bound value, with an optional
// icon beside the text, a marker icon at its right end that lights under
// the pointer, and per-state pictures and colours. A press reports
// activation (3); a click on the right end, or Delete, reports 0.
#pragma once

#include "gui/widgets/widget.h"

class CTextElement;
class CWidgetAction;

enum class ValueButtonLayout : int32_t { kTextOnly = 0, kIconFirst = 1, kTextFirst = 2 };

// The arguments of the button's activation.
inline constexpr int32_t kValueButtonPressed = 3;
inline constexpr int32_t kValueButtonEndClicked = 0;

class CValueButton final : public CWidget {
 public:
  explicit CValueButton(CLayer* parent);
  ~CValueButton() override;

  void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerActivate(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnSelectedChanged() override;
  void Activate() override;
  void ApplyProperties(const StylePropertyList* list) override;
  void SetValue(PoolPtr<uint8_t> value, UINTN size) override;
  void SetState(WidgetState state) override;
  CLayer* GetChildLayer() override { return frame_; }
  void UpdateStateColors() override;

  CTextElement* Text() const { return text_; }
  CLayer* Frame() const { return frame_; }
  CLayer* Icon() const { return icon_; }
  CLayer* Marker() const { return marker_; }
  const CHAR16* DisplayText() const { return display_.Get(); }
  bool Hot() const { return hot_; }

 private:
  void ApplyProperty(const StylePropertyList& node);
  void ApplyAfterProperties();
  void PlaceContents();
  bool Inert() { return GetState() != WidgetState::kNormal; }
  bool InRightEnd(int32_t x, int32_t y) const;
  bool InMarkerHotSpot(int32_t x, int32_t y) const;
  bool HasIconIds() const;
  void ApplyLook(StateSlot look, bool selected_only);
  void ShowMarker(StateSlot look);

  PoolPtr<CHAR16> display_;
  CTextElement* text_;
  CLayer* icon_;
  CLayer* frame_;
  CLayer* marker_;
  ValueButtonLayout layout_ = ValueButtonLayout::kTextOnly;
  int32_t text_width_ = 200;
  uint8_t spare_flag_ = 0;
  uint32_t focused_text_ground_ = 0;
  uint32_t normal_text_ground_ = 0;
  uint16_t frame_alpha_ = 0;
  uint16_t marker_id_ = 0;
  uint16_t hot_marker_id_ = 0;
  bool marker_shown_ = false;
  bool hot_ = false;
  CWidgetAction* action_;
};

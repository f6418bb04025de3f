// A two-state switch for a boolean question: one picture chosen by value
// and look, and optionally the label of the "on" choice in the left half and
// of the "off" choice in the right. A click on the half that names the
// other choice, or Enter, asks the owner to flip the value; the switch never
// flips itself.
#pragma once

#include <array>

#include "gui/widgets/controls/state_images.h"
#include "gui/widgets/widget.h"

class CTextElement;
class CWidgetAction;

enum class ToggleLabels : int32_t { kNone = 0, kOnOff = 1, kPwmDc = 2 };

inline constexpr int kToggleImages = 10;

class CToggleSwitch final : public CWidget {
 public:
  explicit CToggleSwitch(CLayer* parent);
  ~CToggleSwitch() override;

  void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void Activate() override;
  void ApplyProperties(const StylePropertyList* list) override;
  void SetValue(PoolPtr<uint8_t> value, UINTN size) override;
  void SetState(WidgetState state) override;
  CLayer* GetChildLayer() override { return picture_; }
  void UpdateStateColors() override;

  // The picture that the value and look call for; nothing keeps the one
  // shown.
  std::optional<ImageChoice> ChoosePicture();

  CLayer* Picture() const { return picture_; }
  // Without a picture, a bar under the half that names the value shows it.
  CLayer* ValueMark() const { return mark_; }
  CTextElement* FirstLabel() const { return first_; }
  CTextElement* SecondLabel() const { return second_; }
  uint8_t Value() const { return value_; }

 private:
  void ApplyProperty(const StylePropertyList& node);
  bool LabelsShown() const { return label_mode_ != 0; }
  void MakeLabelTexts(const char16_t* on, const char16_t* off);
  void SetLabelColor(uint32_t color);
  void PlaceValueMark();
  // The picture properties by number, 501-510, 539-548 and 549-558.
  const uint8_t* File(uint32_t id) const;
  const EFI_GUID& Pack(uint32_t id) const;
  uint16_t Id(uint32_t id) const;
  ImageChoice FileChoice(uint32_t on, uint32_t off) const;
  ImageChoice PackChoice(uint32_t pack_on, uint32_t pack_off, uint32_t id_on, uint32_t id_off) const;

  int32_t label_mode_ = static_cast<int32_t>(ToggleLabels::kOnOff);
  CTextElement* first_;
  CTextElement* second_;
  PoolPtr<CHAR16> first_text_;
  PoolPtr<CHAR16> second_text_;
  CLayer* picture_;
  CLayer* mark_;  // owned by the picture layer
  std::array<PoolPtr<uint8_t>, kToggleImages> files_;
  std::array<uint16_t, kToggleImages> ids_{};
  std::array<EFI_GUID, kToggleImages> packs_{};
  uint8_t value_ = 0;
  CWidgetAction* action_;
};

// CComboBox: the chosen option of a one-of question as a label with a
// drop-down button; activating it opens a list box popup below it (above
// it when the page has no room below), from which an option is committed.
// The popup owns the binding record and the value buffer that the combo
// box is handed, and its commit reaches the combo box's callback as
// notification 9 with the index. A status-tagged third option turns the
// combo box into a read-only status display.
#pragma once

#include <array>
#include <cstdint>

#include "gui/widgets/widget.h"

class CItemButton;
class CListBox;
class CTextElement;
struct StatusTag;

enum class ComboBoxProperty : uint32_t {
  kLabelX = 333,
  kLabelRightReserve = 334,
  kKeepPopupInside = 391,
  kDropButtonHeight = 512,
  kDropButtonWidth = 513,
};

inline constexpr int32_t kComboLabelFontSize = 20;
inline constexpr int32_t kComboLabelWidth = 300;
inline constexpr uint32_t kComboLabelColor = 0xFF404040;
inline constexpr int32_t kComboPopupRows = 10;

class CComboBox final : public CWidget {
 public:
  explicit CComboBox(CLayer* parent);
  ~CComboBox() override;

  void OnPointerUpOutside(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const StylePropertyList* list) override;
  void SetValueType(WidgetValueType type) override;
  void SetBindingKind(BindingKind kind) override;
  void SetValue(PoolPtr<uint8_t> value, UINTN size) override;
  void SetState(WidgetState state) override;
  void SetBinding(QuestionBindingRecord* binding) override;
  CLayer* GetChildLayer() override;
  void UpdateStateColors() override;

  void OpenPopup();
  void ClosePopup();

  CTextElement* Label() const { return label_; }
  CItemButton* Button() const { return button_; }
  CListBox* Popup() const { return popup_; }
  const CHAR16* DisplayText() const { return display_.Get(); }
  bool IsOpen() const { return open_ != 0; }
  bool InStatusMode() const { return status_mode_ != 0; }

 private:
  static void OnButtonEvent(ItemDescriptor* context, WidgetNotifyCode code, WidgetCallbackArgument argument);
  static void OnListEvent(ItemDescriptor* context, WidgetNotifyCode code, WidgetCallbackArgument argument);
  bool ApplyOwnProperty(const StylePropertyList& node);
  void PlaceParts();
  bool Inert() { return GetState() != WidgetState::kNormal; }
  void ShowStatus(const StatusTag& tag);
  void ShowNormal();
  void ShowMarkup(const CHAR16* option_text);
  void ShowText(PoolPtr<CHAR16> text);
  int32_t PopupGap() const;
  void KeepPopupInside();

  CTextElement* label_;
  CItemButton* button_;
  CListBox* popup_;
  PoolPtr<CHAR16> display_;
  uint8_t open_ = 0;
  uint8_t status_mode_ = 0;
  std::array<uint32_t, 4> saved_text_colors_{};  // normal, focused, disabled, hovered
  uint8_t keep_popup_inside_ = 1;
  int32_t label_right_reserve_ = 0;  // kept from the style; the geometry sizes the label without it
};

CWidget* NewComboBox(CLayer* parent);

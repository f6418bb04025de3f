// CFieldPicker: the shared body of the date and time pickers. Closed, it
// shows the bound EFI_TIME value as one line of text; Enter opens a popup in
// its place with three fields, an up and a down arrow for each, and "Set"
// and "Cancel". The arrows and the Up and Down keys step the fields inside
// their ranges; "Set" or Enter writes them into the value and reports it;
// "Cancel", Escape or a click outside close the popup and change nothing.
// The two classes differ only in their fields: which bytes of the value,
// how they step and how they are written.
#pragma once

#include <array>
#include <span>

#include "gui/widgets/widget.h"

class CItemButton;
class CStackLayout;
class CTextElement;

inline constexpr int kPickerFields = 3;
// The popup's reports: code 23, with the popup opened or closed.
inline constexpr auto kPickerPopupNotice = static_cast<WidgetNotifyCode>(23);
inline constexpr int32_t kPickerPopupOpened = 3001;
inline constexpr int32_t kPickerPopupClosed = 3002;

// One field: its place in the value and how it is written.
struct PickerField {
  size_t offset;  // into the EFI_TIME record
  bool wide;      // 16 bits (the year) instead of 8
  uint8_t digits;
  bool padded;  // a space on each side
};

// The popup's buttons, by their pictures' property ids.
enum class PickerButton : uint8_t { kUp, kDown, kSet, kCancel };

class CFieldPicker : public CWidget {
 public:
  ~CFieldPicker() override;

  bool OnKey(uint32_t action) override;
  void OnPointerUpOutside(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override {}
  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override {}
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override {}
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const StylePropertyList* list) override;
  void SetValue(PoolPtr<uint8_t> value, UINTN size) override;
  void SetState(WidgetState state) override;
  // The range record stays the owner's: the picker never frees it.
  void SetBinding(QuestionBindingRecord* binding) override { range_ = binding; }
  CLayer* GetChildLayer() override;
  void UpdateStateColors() override;

  bool IsOpen() const { return open_; }
  // A field steps by one, then is shown again.
  void StepField(int field, bool up);
  void Apply();
  // "Cancel" reports the cancelling first; Escape and a click outside do not.
  void Cancel(bool report);
  uint32_t Working(int field) const { return working_[field]; }
  CTextElement* DisplayText() const { return display_; }
  CTextElement* Field(int field) const { return fields_[field]; }
  CItemButton* Arrow(bool up, int field) const { return up ? up_[field] : down_[field]; }
  CItemButton* SetButton() const { return set_; }
  CItemButton* CancelButton() const { return cancel_; }
  CLayer* Popup() const { return popup_; }
  CLayer* FieldMark(int field) const { return field_marks_[field]; }
  const QuestionBindingRecord* Range() const { return range_; }

 protected:
  CFieldPicker(CLayer* parent, uint32_t display_colour, const std::array<PickerField, kPickerFields>& fields);
  // The next value of a field; the other working values are there to read.
  virtual uint32_t Stepped(int field, uint32_t value, bool up) const = 0;
  // Brings the other fields in line after one stepped.
  virtual void AfterStep(int field) {}
  void SetWorking(int field, uint32_t value);

 private:
  bool OnOpenKey(uint32_t action);
  void Open();
  void Close();
  void ShowField(int field);
  void MoveFieldFocus(int from, int to);
  void ShowFieldMark(int field, bool shown);
  int FieldOf(const CLayer* layer) const;
  bool IsPopupPart(const CLayer* layer);
  void ShowButtons(WidgetState state);
  void ReadWorking();
  void WriteWorking();
  std::span<CItemButton* const> ButtonsOf(PickerButton group) const;
  void ApplyOwnProperty(const StylePropertyList& node);
  void ApplyNumberProperty(const StylePropertyList& node);
  void ApplyAfterProperties();
  void FitOpenPopup();
  void Report(WidgetNotifyCode code, WidgetCallbackArgument argument);

  std::array<PickerField, kPickerFields> layout_;
  CTextElement* display_ = nullptr;
  PoolPtr<CHAR16> display_text_;
  bool open_ = false;
  CLayer* popup_ = nullptr;
  CStackLayout* stack_ = nullptr;  // owned by the popup layer
  int32_t layout_height_ = -1;
  int32_t closed_height_ = 0;  // given back when the popup closes
  std::array<CItemButton*, kPickerFields> up_{};
  std::array<CItemButton*, kPickerFields> down_{};
  std::array<CTextElement*, kPickerFields> fields_{};
  // A bar under the focused field, so that the focus shows by more than
  // the field's colour; each is owned by its field's layer.
  std::array<CLayer*, kPickerFields> field_marks_{};
  std::array<PoolPtr<CHAR16>, kPickerFields> field_texts_;
  CItemButton* set_ = nullptr;
  CItemButton* cancel_ = nullptr;
  std::array<uint32_t, kPickerFields> working_{};
  int focused_field_ = -1;
  PoolPtr<CHAR16> set_label_;
  PoolPtr<CHAR16> cancel_label_;
  // Pack pictures of the four buttons in normal, hover and focus looks.
  static constexpr int kPackSlots = 12;
  std::array<uint16_t, kPackSlots> pack_ids_{};
  std::array<EFI_GUID, kPackSlots> pack_sources_{};
  UINTN value_size_ = 0;
  bool watching_popup_ = false;
  QuestionBindingRecord* range_ = nullptr;  // the owner's
};

// The most used widget: a line or block of text showing the text form of
// the bound value, coloured by state. The list item is a label sized as a
// list row that reports a click or Enter through its click action.
#pragma once

#include "gui/widgets/widget.h"

class CTextElement;
class CWidgetAction;

class CTextLabel : public CWidget {
 public:
  explicit CTextLabel(CLayer* parent);

  void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const StylePropertyList* list) override;
  void SetValue(PoolPtr<uint8_t> value, UINTN size) override;
  void SetState(WidgetState state) override;
  CLayer* GetChildLayer() override;
  void UpdateStateColors() override;

  CTextElement* Text() const { return text_; }
  const CHAR16* ShownText() const { return shown_.Get(); }
  uint16_t MinimumHeight() const { return minimum_height_; }

 protected:
  bool Inert() { return GetState() != WidgetState::kNormal; }

 private:
  void FitToText(bool empty);

  PoolPtr<CHAR16> shown_;
  int16_t length_ = 0;
  CTextElement* text_;
  uint16_t minimum_height_ = 0;
};

// A list box builds its rows as plain rows; the front end's factory builds
// stand-alone item rows that also take the focus as widgets do and answer
// Enter.
enum class ListItemKind : uint8_t { kRow, kItemRow };

class CListItem final : public CTextLabel {
 public:
  CListItem(CLayer* parent, int32_t width, ListItemKind kind);
  ~CListItem() override;

  void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnFocusIn() override;
  bool OnKey(uint32_t action) override;
  void Activate() override;
  void ApplyProperties(const StylePropertyList* list) override;
  // Takes a reference on the action.
  void SetClickAction(CWidgetAction* action, int32_t argument);

 private:
  ListItemKind kind_;
  CWidgetAction* action_ = nullptr;
  int32_t argument_ = 0;
};

// The clickable row or tile of the front end: a text, an optional icon
// beside or above it, and per-state pictures, colours and icons. A click,
// Enter or, when asked, taking the focus runs its click action, which
// reports activation. The pickers' arrows and buttons, the clock's button
// and the combo box's button are item buttons too.
#pragma once

#include "gui/widgets/widget.h"

class CTextElement;
class CWidgetAction;

enum class ItemIconLayout : int32_t { kTextOnly = 0, kIconLeft = 1, kIconRight = 2, kIconAbove = 3 };

class CItemButton : public CWidget {
 public:
  explicit CItemButton(CLayer* parent);
  ~CItemButton() override;

  void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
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
  CLayer* GetChildLayer() override { return holder_; }
  void UpdateStateColors() override;

  // Shows a text that the caller keeps alive, laid out as a value's text.
  void SetText(const CHAR16* text);
  // Notification 9 unless the button may not report; the item variant's
  // click.
  void Click();

  CTextElement* Text() const { return text_; }
  CLayer* Holder() const { return holder_; }
  CLayer* Icon() const { return icon_; }
  const CHAR16* ShownText() const { return shown_.Get(); }

  uint8_t activate_on_focus = 0;
  uint8_t notify_unfocusable = 0;
  uint8_t hover_notify = 0;

 private:
  void ApplyProperty(const StylePropertyList& node);
  void ApplyAfterProperties();
  void LayOut(const CHAR16* text);
  void LayOutBeside(const CHAR16* text, bool icons);
  void LayOutAbove(const CHAR16* text, bool icons);
  void LayOutTextOnly(const CHAR16* text);
  bool HasIcons() const;
  int32_t InnerWidth();
  int32_t InnerHeight();
  bool Inert() { return GetState() != WidgetState::kNormal; }
  void ApplyLook(StateSlot look, bool selected_only);

  PoolPtr<CHAR16> shown_;
  CTextElement* text_;
  CLayer* icon_;
  CLayer* holder_;
  ItemIconLayout layout_ = ItemIconLayout::kTextOnly;
  int32_t text_width_ = 200;
  uint32_t focused_text_ground_ = 0;
  uint32_t text_ground_ = 0;
  uint8_t holder_alpha_ = 0;
  CWidgetAction* action_;
};

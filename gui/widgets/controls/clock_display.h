// The live date, time and weekday of the platform clock, refreshed every
// tick of the timer service, with a small picture button beside them.
// Activating it (Enter, or a click on it or on its button) reports
// activation, which opens the date and time settings.
#pragma once

#include "gui/timer_service.h"
#include "gui/widgets/widget.h"

class CItemButton;
class CTextElement;

class CClockDisplay final : public CWidget, public CTimerCallback {
 public:
  explicit CClockDisplay(CLayer* parent);
  ~CClockDisplay() override;

  void OnTimerCallback() override;
  void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void Activate() override;
  void ApplyProperties(const StylePropertyList* list) override;
  void SetState(WidgetState state) override;
  CLayer* GetChildLayer() override;
  void UpdateStateColors() override;

  CItemButton* Button() const { return button_; }
  CTextElement* TimeText() const { return time_; }
  CTextElement* DateText() const { return date_; }
  CTextElement* WeekdayText() const { return weekday_; }
  int64_t TimerId() const { return timer_id_; }

 private:
  bool Inert() { return GetState() != WidgetState::kNormal; }
  void ShowButtonIcon(IconSlot slot);
  void PlaceTexts();
  // Each new text is shown before the old one goes.
  static void Replace(CTextElement* element, PoolPtr<CHAR16>& text, PoolPtr<CHAR16> next);

  CItemButton* button_;
  CTextElement* time_;
  CTextElement* date_;
  CTextElement* weekday_;
  PoolPtr<CHAR16> date_text_;
  PoolPtr<CHAR16> time_text_;
  PoolPtr<CHAR16> weekday_text_;
  int64_t timer_id_ = -1;
  int64_t weekday_index_ = 0;
};

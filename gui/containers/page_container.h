// CPageContainer: the root widget of one page. Its children hang directly
// under its own layer; it moves the focus among them on the arrow and tab
// messages that they pass up (by its navigation mode), slides in or fades
// out over 400 ms when the front end switches pages, and ticks the front
// end through its callback. CNorvSetupPageContainer, the main setup page,
// hands left and right to its tab strip and reports the focused item of a
// sub-page.
#pragma once

#include "gui/timer_service.h"
#include "gui/widgets/widget.h"

// 0 while a page transition runs or a popup is open.
extern constinit uint8_t PageIdleFlag;

enum class PageProperty : uint32_t { kNavigationMode = 353, kTickPeriod = 354, kClipContent = 405 };
inline constexpr uint32_t kPageTransitionMs = 400;
inline constexpr uint32_t kTransitionClient = 1;

// Keys the page leaves unhandled go here; true when the front end took it.
using PageKeyHandler = bool (*)(ItemDescriptor* context, uint32_t action);

class CPageContainer : public CWidget, public CTimerCallback {
 public:
  explicit CPageContainer(CLayer* parent);
  ~CPageContainer() override;

  bool OnKey(uint32_t action) override;
  void OnTimer(int32_t id) override { OnTimerTick(); }
  void OnMessage(uint32_t code) override;
  void ApplyProperties(const StylePropertyList* list) override;
  void OnAnimationEnd(uint32_t client_id) override;
  void OnAnimationProgress(uint32_t client_id, double eased) override;
  void OnTimerCallback() override { OnTimerTick(); }
  CLayer* GetChildLayer() override { return GetLayer(); }

  void StartTransition();
  void OnTimerTick();
  int32_t navigation_mode = 1;
  uint8_t fade = 0;
  PageKeyHandler key_handler = nullptr;
  CAnimation transition;
  int32_t start_x = 0;
  int32_t start_y = 0;
  int32_t end_x = 0;
  int32_t end_y = 0;
  int32_t home_x = 0;
  int32_t home_y = 0;
  int32_t remembered_x = -1;
  int32_t remembered_y = -1;

 protected:
  // One tick timer per page: a new period replaces the old timer.
  void ReplaceTickTimer(int32_t period);
  void ApplyPageProperty(const StylePropertyList& node);
  void RecordFocusPath(bool select);
  // Moves the focus to the next or previous child; false when none was found.
  bool StepFocus(bool forward, bool wrap);

 private:
  void Navigate(uint32_t code);
  bool IsTopLevel();

  int64_t tick_timer_ = 0;
};

class CNorvSetupPageContainer final : public CPageContainer {
 public:
  explicit CNorvSetupPageContainer(CLayer* parent);
  bool OnKey(uint32_t action) override { return false; }
  void OnMessage(uint32_t code) override;
};

extern const ClassIdentityCell kNorvSetupPageClass;

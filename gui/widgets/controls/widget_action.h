// The click of a control as a small counted object: the control holds one,
// and CWidget::Activate runs it, so that a row or popup can hold a control's
// click without knowing its class. A new action has one reference, its
// creator's; the last Release frees it.
#pragma once

#include <cstdint>

class CWidget;

class CWidgetAction {
 public:
  explicit CWidgetAction(CWidget* owner) : owner_(owner) {}
  CWidgetAction(const CWidgetAction&) = delete;
  CWidgetAction& operator=(const CWidgetAction&) = delete;

  void AddRef() { ++references_; }
  void Release() {
    if (--references_ == 0) delete this;
  }
  virtual void Invoke(int32_t argument) = 0;

 protected:
  virtual ~CWidgetAction() = default;
  CWidget* Owner() const { return owner_; }

 private:
  CWidget* owner_;
  int32_t references_ = 1;
};

// Notification 9 without an argument, under the widget's usual conditions.
void NotifyActivated(CWidget& widget);

// The action whose click is NotifyActivated on its owner.
class CNotifyAction final : public CWidgetAction {
 public:
  using CWidgetAction::CWidgetAction;
  void Invoke(int32_t argument) override;
};

// Holds an action for the length of a dispatch: the callback that it runs
// may destroy the control that held it.
class ActionRef {
 public:
  explicit ActionRef(CWidgetAction* action) : action_(action) {
    if (action_ != nullptr) action_->AddRef();
  }
  ~ActionRef() {
    if (action_ != nullptr) action_->Release();
  }
  ActionRef(const ActionRef&) = delete;
  ActionRef& operator=(const ActionRef&) = delete;
  CWidgetAction* get() const { return action_; }

 private:
  CWidgetAction* action_;
};

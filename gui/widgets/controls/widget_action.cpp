#include "gui/widgets/controls/widget_action.h"

#include "gui/widgets/widget.h"

void NotifyActivated(CWidget& widget) { widget.Notify(WidgetNotifyCode::kActivated, std::nullopt); }

void CNotifyAction::Invoke(int32_t) {
  if (CWidget* owner = Owner()) NotifyActivated(*owner);
}

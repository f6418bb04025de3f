// A setup run that presents the forms itself (the graphical setup) keeps
// the text-mode question controls only for their refresh ticks: the date
// and the numeric controls draw nothing, and date, time and numeric
// controls take their actions through the refresh-aware slots.
#include "textui/browser/browser_controls.h"
#include "textui/browser/date_time_controls.h"
#include "textui/browser/numeric_controls.h"
#include "textui/postmanager.h"

void InstallDateTimeActionHandlers() {
  DateControlClass.Object.Draw = ReturnUnsupportedStub;
  DateControlClass.Object.HandleAction = DateControlHandleActionWithRefresh;
  TimeControlClass.Object.HandleAction = TimeControlHandleActionWithRefresh;
  NumericControlClass.Object.Draw = ReturnUnsupportedStub;
  NumericControlClass.Object.HandleAction = NumericControlHandleRefresh;
}

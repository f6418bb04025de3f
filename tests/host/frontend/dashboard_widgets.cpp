// The widget classes of the dashboard's and the fan page's tests: the ones
// that the pages reach into are real, the others plain.
#include "frontend/item_tree.h"
#include "gui/widgets/controls/busy_spinner.h"
#include "gui/widgets/controls/curve_preview.h"
#include "gui/widgets/controls/fan_curve_chart.h"
#include "gui/widgets/reorderable_list.h"

namespace {

CWidget* DashboardWidgets(CLayer* parent, WidgetType type) {
  switch (type) {
    case WidgetType::kScrollFlowContainer:
      return NewScrollFlowContainer(parent);
    case WidgetType::kCurvePreview:
      return new CCurvePreview(parent);
    case WidgetType::kBusySpinner:
      return new CBusySpinner(parent);
    case WidgetType::kFanCurveChart:
      return new CFanCurveChart(parent);
    case WidgetType::kNoWidget:
      return nullptr;
    default:
      return new CWidget(parent);
  }
}

}  // namespace

WidgetConstructor DashboardWidgetClasses() { return DashboardWidgets; }

// The controls as the front end's widget factory makes them: each returns
// the new widget holding the creator's reference.
#include "gui/widgets/busy_spinner.h"
#include "gui/widgets/clock_display.h"
#include "gui/widgets/controls/busy_spinner.h"
#include "gui/widgets/controls/clock_display.h"
#include "gui/widgets/controls/curve_preview.h"
#include "gui/widgets/controls/fan_curve_chart.h"
#include "gui/widgets/controls/image_state_button.h"
#include "gui/widgets/controls/image_switch.h"
#include "gui/widgets/controls/item_button.h"
#include "gui/widgets/controls/labeled_image_button.h"
#include "gui/widgets/controls/line_shape.h"
#include "gui/widgets/controls/progress_bar.h"
#include "gui/widgets/controls/text_label.h"
#include "gui/widgets/controls/toggle_switch.h"
#include "gui/widgets/controls/value_button.h"
#include "gui/widgets/fan_curve_chart.h"
#include "gui/widgets/image_button.h"
#include "gui/widgets/item_button.h"
#include "gui/widgets/picture_controls.h"
#include "gui/widgets/shape_widgets.h"
#include "gui/widgets/text_label.h"
#include "gui/widgets/toggle_switch.h"

CWidget* NewTextLabel(CLayer* parent) { return new CTextLabel(parent); }
CWidget* NewListItem(CLayer* parent, int32_t width) { return new CListItem(parent, width, ListItemKind::kItemRow); }
CWidget* NewItemButton(CLayer* parent) { return new CItemButton(parent); }
CWidget* NewToggleSwitch(CLayer* parent) { return new CToggleSwitch(parent); }
CWidget* NewImageButton(CLayer* parent) { return new CImageButton(parent); }
CWidget* NewProgressBar(CLayer* parent) { return new CProgressBar(parent); }
CWidget* NewLabeledImageButton(CLayer* parent) { return new CLabeledImageButton(parent); }
CWidget* NewImageSwitch(CLayer* parent) { return new CImageSwitch(parent); }
CWidget* NewImageStateButton(CLayer* parent) { return new CImageStateButton(parent); }
CWidget* NewClockDisplay(CLayer* parent) { return new CClockDisplay(parent); }
CWidget* NewCurvePreview(CLayer* parent) { return new CCurvePreview(parent); }
CWidget* NewLineShape(CLayer* parent) { return new CLineShape(parent); }
CWidget* NewValueButton(CLayer* parent) { return new CValueButton(parent); }
CWidget* NewBusySpinner(CLayer* parent) { return new CBusySpinner(parent); }
CWidget* NewFanCurveChart(CLayer* parent) { return new CFanCurveChart(parent); }

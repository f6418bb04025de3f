// The widget factory, attaching and detaching a tree's widgets, and the bind
// pass that gives each widget its context, style and callback.
#include "frontend/item_events.h"
#include "frontend/item_tree.h"
#include "frontend/style_table.h"
#include "gui/containers/animated_page.h"
#include "gui/containers/horizontal_list.h"
#include "gui/containers/page_container.h"
#include "gui/containers/stack_container.h"
#include "gui/containers/tree_node.h"
#include "gui/containers/vertical_list.h"
#include "gui/layer.h"
#include "gui/widgets/combo_box.h"
#include "gui/widgets/controls/busy_spinner.h"
#include "gui/widgets/controls/clock_display.h"
#include "gui/widgets/controls/curve_preview.h"
#include "gui/widgets/controls/fan_curve_chart.h"
#include "gui/widgets/controls/image_button.h"
#include "gui/widgets/controls/image_state_button.h"
#include "gui/widgets/controls/image_switch.h"
#include "gui/widgets/controls/item_button.h"
#include "gui/widgets/controls/labeled_image_button.h"
#include "gui/widgets/controls/line_shape.h"
#include "gui/widgets/controls/progress_bar.h"
#include "gui/widgets/controls/text_label.h"
#include "gui/widgets/controls/toggle_switch.h"
#include "gui/widgets/controls/value_button.h"
#include "gui/widgets/date_picker.h"
#include "gui/widgets/dial_gauge.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/flow_container.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/reorderable_list.h"
#include "gui/widgets/slide_container.h"
#include "gui/widgets/time_picker.h"

constinit WidgetConstructor WidgetConstructorOverride = nullptr;
constinit CLayer* DesktopLayer = nullptr;

namespace {

using Constructor = CWidget* (*)(CLayer* parent);

template <typename Widget>
CWidget* Make(CLayer* parent) {
  return new Widget(parent);
}

struct FactoryRow {
  WidgetType type;
  Constructor construct;
};

constexpr FactoryRow kFactory[] = {
    {WidgetType::kTextLabel, Make<CTextLabel>},
    {WidgetType::kItemButton, Make<CItemButton>},
    {WidgetType::kToggleSwitch, Make<CToggleSwitch>},
    {WidgetType::kListBox, NewListBox},
    {WidgetType::kImageButton, Make<CImageButton>},
    {WidgetType::kEditBox, NewEditBox},
    {WidgetType::kComboBox, NewComboBox},
    {WidgetType::kDialGauge, NewDialGauge},
    {WidgetType::kDatePicker, NewDatePicker},
    {WidgetType::kTimePicker, NewTimePicker},
    {WidgetType::kProgressBar, Make<CProgressBar>},
    {WidgetType::kClockDisplay, Make<CClockDisplay>},
    {WidgetType::kCurvePreview, Make<CCurvePreview>},
    {WidgetType::kLabeledImageButton, Make<CLabeledImageButton>},
    {WidgetType::kLineShape, Make<CLineShape>},
    {WidgetType::kBusySpinner, Make<CBusySpinner>},
    {WidgetType::kImageSwitch, Make<CImageSwitch>},
    {WidgetType::kImageStateButton, Make<CImageStateButton>},
    {WidgetType::kValueButton, Make<CValueButton>},
    {WidgetType::kPageContainer, Make<CPageContainer>},
    {WidgetType::kVerticalList, Make<CVerticalListContainer>},
    {WidgetType::kHorizontalList, Make<CHorizontalListContainer>},
    {WidgetType::kStackContainer, Make<CStackContainer>},
    {WidgetType::kSlideContainer, NewSlideContainer},
    {WidgetType::kFlowContainer, NewFlowContainer},
    {WidgetType::kScrollFlowContainer, NewScrollFlowContainer},
    {WidgetType::kTreeNodeContainer, Make<CTreeNodeContainer>},
    {WidgetType::kFanCurveChart, Make<CFanCurveChart>},
    {WidgetType::kAnimatedPageContainer, Make<CAnimatedPageContainer>},
    {WidgetType::kSetupPageContainer, Make<CNorvSetupPageContainer>},
};

bool IsPageContainer(WidgetType type) {
  return type == WidgetType::kPageContainer || type == WidgetType::kAnimatedPageContainer ||
         type == WidgetType::kSetupPageContainer;
}

// Where a node's widget is created: under the desktop for a root, in a bare
// screen layer itself, else in the parent widget's child layer; null when
// the parent has no widget, so that its subtree gets none either.
CLayer* ParentLayerOf(const ItemNode& node) {
  const ItemNode* parent = node.parent;
  if (parent == nullptr) return DesktopLayer;
  if (parent->widget_type == WidgetType::kScreenLayer) return parent->screen_layer;
  if (parent->widget == nullptr) return nullptr;
  if (CLayer* children = parent->widget->GetChildLayer()) return children;
  return parent->widget->GetContentLayer();
}

CLayer* NewScreenLayer() {
  auto* layer = new CLayer();
  layer->SetWidth(static_cast<int32_t>(SetupScreenScale.width));
  layer->SetHeight(static_cast<int32_t>(SetupScreenScale.height));
  return layer;
}

}  // namespace

CLayer* LayerOf(const ItemNode& node) {
  if (node.widget_type == WidgetType::kScreenLayer) return node.screen_layer;
  return node.widget != nullptr ? node.widget->GetLayer() : nullptr;
}

int32_t PageKeyOf(const ItemNode& node) {
  return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(node.descriptor)));
}

CWidget* CreateItemWidget(const ItemNode& node, CLayer* parent) {
  if (parent == nullptr || node.widget_type == WidgetType::kNoWidget) return nullptr;
  CWidget* widget = nullptr;
  if (WidgetConstructorOverride != nullptr) {
    widget = WidgetConstructorOverride(parent, node.widget_type);
  } else if (node.widget_type == WidgetType::kListItem) {
    widget = new CListItem(parent, parent->GetWidth(), ListItemKind::kItemRow);
  } else {
    for (const FactoryRow& row : kFactory) {
      if (row.type == node.widget_type) widget = row.construct(parent);
    }
    // A page root hands on the keys that nothing on the page took: the
    // function keys are looked up there.
    if (widget != nullptr && node.parent == nullptr && IsPageContainer(node.widget_type)) {
      static_cast<CPageContainer*>(widget)->key_handler = OnPageUnhandledKey;
    }
  }
  // The parent layer keeps the widget alive; the creator's reference goes.
  if (widget != nullptr) widget->Release();
  return widget;
}

void AttachItemWidgets(ItemNode* node) {
  if (node->widget_type == WidgetType::kScreenLayer) {
    if (node->screen_layer == nullptr) node->screen_layer = NewScreenLayer();
  } else if (node->widget == nullptr) {
    node->widget = CreateItemWidget(*node, ParentLayerOf(*node));
  }
  if (node->widget != nullptr && IsPageContainer(node->widget_type)) node->widget->GetLayer()->SetId(PageKeyOf(*node));
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) AttachItemWidgets(child);
}

namespace {

void ForgetWidgets(ItemNode* node) {
  node->widget = nullptr;
  if (node->screen_layer != nullptr && node->screen_layer->GetParent() == nullptr) node->screen_layer->Release();
  node->screen_layer = nullptr;
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) ForgetWidgets(child);
}

}  // namespace

void DetachItemWidgets(ItemNode* node) {
  if (CLayer* layer = LayerOf(*node)) {
    // A bare screen layer has no parent: the node held its only reference.
    if (CLayer* parent = layer->GetParent()) {
      parent->RemoveChild(layer);
    } else {
      layer->Release();
    }
    node->screen_layer = nullptr;
  }
  ForgetWidgets(node);
}

void BindItemWidget(ItemNode* node) {
  CWidget* widget = node->widget;
  if (widget == nullptr) return;
  const bool described = HasDescriptor(*node);
  widget->SetCallbackContext(described ? node->descriptor : NoDescriptor());
  if (node->style != nullptr) widget->ApplyProperties(node->style);
  if (!described) return;
  const bool engine_label =
      node->descriptor->origin == ItemOrigin::kEngine && node->widget_type == WidgetType::kTextLabel;
  if (node->interactive != 0 || engine_label) widget->SetCallback(OnItemWidgetEvent);
}

void ApplyItemPass(ItemNode* node, ItemPass pass) {
  if (node->widget_type != WidgetType::kScreenLayer) {
    if (pass == ItemPass::kBind) {
      BindItemWidget(node);
    } else {
      UpdateItemWidget(node);
    }
  }
  for (ItemNode* child = node->first_child; child != nullptr; child = child->next) ApplyItemPass(child, pass);
}

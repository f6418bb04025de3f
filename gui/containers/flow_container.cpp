#include "gui/containers/flow_container.h"

#include "boot/post_keys.h"
#include "gui/application.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/widgets/flow_container.h"

namespace {

constexpr size_t LayoutSlot(StylePropertyId id) {
  return static_cast<size_t>(id) - static_cast<size_t>(StylePropertyId::kLayoutDirection);
}

}  // namespace

CWidget* NewFlowContainer(CLayer* parent) { return new CFlowContainer(parent); }

CFlowContainer::CFlowContainer(CLayer* parent) : CWidget(parent) {
  flow_ = new CLayer(GetContentLayer());
  layout_ = new CFlowLayout();
  flow_->SetLayout(layout_);
  layout_->Release();  // the flow layer keeps it
}

void CFlowContainer::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  layout_->left_margin = ScaleX(layout_values[LayoutSlot(StylePropertyId::kLayoutValue1)]);
  layout_->top_margin = ScaleY(layout_values[LayoutSlot(StylePropertyId::kLayoutValue2)]);
  layout_->horizontal_gap = ScaleX(layout_values[LayoutSlot(StylePropertyId::kLayoutValue3)]);
  layout_->vertical_gap = ScaleY(layout_values[LayoutSlot(StylePropertyId::kLayoutValue4)]);
  flow_->Relayout();
}

void CFlowContainer::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  if (flow_ != nullptr) flow_->SetWidth(GetContentLayer()->GetWidth());
}

void CFlowContainer::OnHeightChanged() {
  CWidgetBase::OnHeightChanged();
  if (flow_ != nullptr) flow_->SetHeight(GetContentLayer()->GetHeight());
}

// The dragged item's release ends its drag and reaches the container: the
// item settles into its slot and the focus order follows the rows' x order.
void CFlowContainer::OnPointerUp(int32_t, int32_t, int32_t, CLayer*) {
  const LayerRef hold(GetLayer());
  layout_->Settle();
  int32_t count = 0;
  const PoolPtr<CLayer*> order = layout_->OrderByPosition(ReorderAxis::kX, true, &count);
  if (count > 0) MoveFocusTargets(order.Get(), count);
}

bool CFlowContainer::OnKey(uint32_t action) {
  FocusSearch search;
  switch (static_cast<ControlActionCode>(action)) {
    case ControlActionCode::Left:
    case ControlActionCode::Up:
      search = FocusSearch::kPrevious;
      break;
    case ControlActionCode::Right:
    case ControlActionCode::Down:
      search = FocusSearch::kNext;
      break;
    case ControlActionCode::End:
      search = FocusSearch::kNewestEnabled;
      break;
    case ControlActionCode::Home:
      BroadcastFocusFirst(GetApplication());
      return true;
    default:
      return false;
  }
  CLayer* target = nullptr;
  FindFocusTarget(static_cast<int32_t>(search), &target);
  if (target == nullptr) return false;
  const LayerRef hold(target);
  BroadcastSetFocus(GetApplication(), target);
  return true;
}

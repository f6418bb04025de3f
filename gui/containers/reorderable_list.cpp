#include "gui/containers/reorderable_list.h"

#include <cstring>

#include "gui/containers/size_watchers.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/widgets/reorderable_list.h"

namespace {

constexpr size_t LayoutSlot(StylePropertyId id) {
  return static_cast<size_t>(id) - static_cast<size_t>(StylePropertyId::kLayoutDirection);
}

// An applied extent of -1 (not measured yet) counts as nothing.
int32_t ExtentSize(int32_t extent) { return extent < 0 ? 0 : extent; }

}  // namespace

CWidget* NewScrollFlowContainer(CLayer* parent) { return new CScrollFlowContainer(parent); }

void RelayoutScrollFlowContainer(CWidget* container) {
  if (container != nullptr) static_cast<CScrollFlowContainer*>(container)->Relayout();
}

CScrollFlowContainer::CScrollFlowContainer(CLayer* parent) : CWidget(parent) {
  view_ = new CScrollView(GetContentLayer(), ScrollAxisMode::kHorizontal);
  view_->Release();  // its layer keeps it
  row_ = new CLayer(view_->GetLayer());
  view_->AttachContent(row_);
  layout_ = new CLineLayout();
  row_->SetLayout(layout_);
  layout_->Release();  // the row layer keeps it
}

void CScrollFlowContainer::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  CLayer* own = GetLayer();
  CLayer* layers[] = {GetContentLayer(), view_->GetLayer(), row_};
  const int32_t extent = layout_values[LayoutSlot(StylePropertyId::kLayoutExtent)];
  const int32_t start = layout_values[LayoutSlot(StylePropertyId::kLayoutSpacingA)];
  const int32_t spacing = layout_values[LayoutSlot(StylePropertyId::kLayoutSpacingB)];
  switch (Direction()) {
    case ListDirection::kVertical:
      layout_->orientation = LayoutOrientation::kVertical;
      layout_->start_offset = ScaleY(start);
      layout_->spacing = ScaleY(spacing);
      for (CLayer* layer : layers) {
        layer->SetHeight(own->GetHeight());
        layer->SetWidth(own->GetWidth() + extent);
      }
      if (!watching_) WatchRelayout<CHeightWatcher>(row_, this);
      watching_ = true;
      OnHeightChanged();
      break;
    case ListDirection::kHorizontal:
      layout_->orientation = LayoutOrientation::kHorizontal;
      layout_->start_offset = ScaleX(start);
      layout_->spacing = ScaleX(spacing);
      for (CLayer* layer : layers) {
        layer->SetHeight(own->GetHeight() + extent);
        layer->SetWidth(own->GetWidth());
      }
      if (!watching_) WatchRelayout<CWidthWatcher>(row_, this);
      watching_ = true;
      OnWidthChanged();
      break;
    default:
      break;
  }
  row_->Relayout();
}

void CScrollFlowContainer::Relayout() {
  row_->Relayout();
  row_->SetX(0);
  row_->SetY(0);
}

void CScrollFlowContainer::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  if (row_ == nullptr || Direction() != ListDirection::kHorizontal) return;
  if (layout_->width_extent != applied_width_) {
    applied_width_ = layout_->width_extent;
    row_->SetWidth(ExtentSize(applied_width_));
  }
  view_->GetLayer()->SetWidth(GetContentLayer()->GetWidth());
}

void CScrollFlowContainer::OnHeightChanged() {
  CWidgetBase::OnHeightChanged();
  if (row_ == nullptr || Direction() != ListDirection::kVertical) return;
  if (layout_->height_extent != applied_height_) {
    applied_height_ = layout_->height_extent;
    row_->SetHeight(ExtentSize(applied_height_));
  }
  view_->GetLayer()->SetHeight(GetContentLayer()->GetHeight());
}

// Ids go to the first children in child order; a buffer that is not an id
// list, or is too short to be one, names nothing.
void CScrollFlowContainer::SetValue(PoolPtr<uint8_t> value, UINTN size) {
  ItemIdList list{};
  const bool is_list = value.Get() != nullptr && size >= sizeof(list);
  if (is_list) std::memcpy(&list, value.Get(), sizeof(list));
  CWidget::SetValue(std::move(value), size);
  if (!is_list || list.kind != BindingKind::kOptionList || list.ids == nullptr) return;
  uint16_t index = 0;
  for (CLayer* child = row_->GetFirstChild(); child != nullptr && index < list.count; child = child->GetNextSibling()) {
    child->SetId(list.ids[index++]);
  }
}

void CScrollFlowContainer::OnPointerUp(int32_t, int32_t, int32_t, CLayer*) {
  if (row_->GetFirstChild() == nullptr) return;
  const LayerRef hold(GetLayer());
  Drop();
}

// The order is taken once: after re-chaining, the child order is that
// order, so a second count would give the same.
void CScrollFlowContainer::Drop() {
  layout_->Settle();
  const ReorderAxis axis = layout_->orientation == LayoutOrientation::kVertical ? ReorderAxis::kY : ReorderAxis::kX;
  int32_t count = 0;
  const PoolPtr<CLayer*> order = layout_->OrderByPosition(axis, false, &count);
  if (count == 0) return;
  row_->RelinkChildren({order.Get(), static_cast<size_t>(count)});
  MoveFocusTargets(order.Get(), count);
  ReportOrder(order.Get(), count);
}

// The ids are lent for the length of the notification, which has no
// argument of its own. A context of -1 asks for no reports.
void CScrollFlowContainer::ReportOrder(const CLayer* const* order, int32_t count) {
  WidgetCallback callback = GetCallback();
  if (callback == nullptr || GetCallbackContext() == NoDescriptor()) return;
  PoolPtr<uint16_t> ids = AllocateZeroed<uint16_t>(static_cast<UINTN>(count));
  if (!ids) return;
  for (int32_t i = 0; i < count; ++i) ids.Get()[i] = static_cast<uint16_t>(order[i]->GetId());
  LentCommitValue = {reinterpret_cast<const uint8_t*>(ids.Get()), static_cast<size_t>(count) * sizeof(uint16_t)};
  callback(GetCallbackContext(), WidgetNotifyCode::kActivated, std::nullopt);
  LentCommitValue = {};
}

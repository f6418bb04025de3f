#include "gui/widgets/controls/curve_point_layout.h"

#include <algorithm>
#include <cmath>

#include "gui/compositor.h"
#include "gui/layer.h"
#include "gui/update_queue.h"
#include "gui/widgets/controls/curve_point_tooltip.h"
#include "gui/widgets/widget_base.h"

namespace {

constexpr int32_t kWholeScale = 100;

// Wakes its layout when its point moved on one axis; the watcher keeps the
// layout alive for as long as the point's layer keeps the watcher.
class CurvePointWatcher final : public CUpdateNode {
 public:
  CurvePointWatcher(CCurvePointLayout* layout, bool vertical) : layout_(layout), vertical_(vertical) {
    layout_->AddRef();
    AddUpdateNode(GetUpdateQueue(), this);
  }
  void AddRef() override { ++references_; }
  void Release() override {
    if (--references_ == 0) delete this;
  }
  void OnDeferredUpdate() override {
    if (vertical_) {
      layout_->ConstrainY();
    } else {
      layout_->ConstrainX();
    }
  }

 private:
  ~CurvePointWatcher() {
    RemoveUpdateNode(GetUpdateQueue(), this);
    layout_->Release();
  }

  CCurvePointLayout* layout_;
  bool vertical_;
  int32_t references_ = 1;
};

void SetYIfDifferent(CLayer* layer, int32_t y) {
  if (layer->GetY() != y) layer->SetY(y);
}

// The points are the front end's widgets; only widgets join the chart.
CWidgetBase* PointWidget(const CLayer* point) { return static_cast<CWidgetBase*>(point->GetOwner()); }

}  // namespace

int32_t TemperatureOfX(int32_t x) {
  return static_cast<int32_t>(std::trunc(static_cast<double>(x) * kWholeScale / kChartWidth + 0.5));
}

int32_t XOfTemperature(int32_t temperature) {
  return static_cast<int32_t>(std::trunc(static_cast<double>(temperature) * kChartWidth / kWholeScale + 0.5));
}

int32_t DutyOfY(int32_t y) {
  return static_cast<int32_t>(std::trunc(static_cast<double>(kChartHeight - y) * kWholeScale / kChartHeight + 0.5));
}

void CCurvePointLayout::OnChildAdded(CLayer* layer, CLayer* child) {
  child->accepts_pointer = true;
  child->exclude_from_layout = true;
  child->SetId(0);
  if (CWidgetBase* widget = PointWidget(child)) {
    widget->drag_enabled = 1;
    widget->drag.state.axis = TrackAxis::kBoth;
  }
  chart_ = layer;
  for (bool vertical : {false, true}) {
    auto* watcher = new CurvePointWatcher(this, vertical);
    child->AddEffect(watcher, static_cast<uint64_t>(vertical ? LayerChange::kY : LayerChange::kX));
    watcher->Release();  // the point's layer keeps it
  }
  if (count_ < kCurvePointSlots) points_[count_++] = child;
  child->SetVisible(false);  // the chart shows the inner points in its manual mode
}

void CCurvePointLayout::OnChildRemoved(CLayer* layer, CLayer* child) {
  const int index = IndexOf(child);
  if (index < 0) return;
  std::copy(points_.begin() + index + 1, points_.begin() + count_, points_.begin() + index);
  points_[--count_] = nullptr;
}

int CCurvePointLayout::IndexOf(const CLayer* point) const {
  for (int i = 0; i < count_; ++i) {
    if (points_[i] == point) return i;
  }
  return -1;
}

// Pressing a point brings it to the front: the dragged one is the last.
CLayer* CCurvePointLayout::Dragged() const {
  if (draggable == 0 || chart_ == nullptr) return nullptr;
  CLayer* point = chart_->GetLastChild();
  return point != nullptr && point->GetVisible() && IndexOf(point) >= 0 ? point : nullptr;
}

int32_t CCurvePointLayout::RightTemperature(const CLayer* point) const {
  return TemperatureOfX(point->GetX() + point->GetWidth());
}

// One target for the dragged inner point, from its two neighbours. When
// they stand too close for both rules, the lower bound wins, so that the
// point settles in one move instead of swinging between two.
std::optional<int32_t> CCurvePointLayout::XTarget(int index, const CLayer* dragged) const {
  if (index < 1 || index > 3 || index + 1 >= count_) return std::nullopt;
  const CLayer* before = points_[index - 1];
  const CLayer* after = points_[index + 1];
  const bool fixed_before = index == 1;
  const bool fixed_after = index == 3;
  const int32_t lower =
      fixed_before ? TemperatureOfX(before->GetX()) : TemperatureOfX(before->GetX()) + kPointSpacingDegrees;
  const int32_t upper =
      fixed_after ? TemperatureOfX(after->GetX()) : TemperatureOfX(after->GetX()) - kPointSpacingDegrees;
  const auto below_lower = [&](int32_t x) {
    return fixed_before ? x < before->GetX() : TemperatureOfX(x) < RightTemperature(before) + 1;
  };
  const auto above_upper = [&](int32_t x) {
    return fixed_after ? after->GetX() < x
                       : TemperatureOfX(after->GetX()) < TemperatureOfX(x + dragged->GetWidth()) + 1;
  };
  if (below_lower(dragged->GetX())) return lower;
  if (!above_upper(dragged->GetX())) return std::nullopt;
  return below_lower(XOfTemperature(upper)) ? lower : upper;
}

void CCurvePointLayout::ConstrainX() {
  CLayer* dragged = Dragged();
  if (dragged == nullptr) return;
  if (const std::optional<int32_t> target = XTarget(IndexOf(dragged), dragged)) {
    const int32_t x = XOfTemperature(*target);
    if (dragged->GetX() != x) dragged->SetX(x);
  }
  FinishMove(dragged);
}

void CCurvePointLayout::ConstrainY() {
  CLayer* dragged = Dragged();
  if (dragged == nullptr) return;
  const int32_t floor = chart_->GetY() + chart_->GetHeight() - dragged->GetHeight();
  if (dragged->GetY() > floor) {
    dragged->SetY(floor);
  } else if (dragged->GetY() < chart_->GetY()) {
    dragged->SetY(chart_->GetY());
  }
  const int index = IndexOf(dragged);
  const int last = count_ - 1;
  if (index > 0) {
    const CLayer* first = points_[0];
    if (!first->GetVisible() && dragged->GetY() > first->GetY()) SetYIfDifferent(dragged, first->GetY());
    for (int i = index - 1; i >= 0 && points_[i]->GetVisible() && points_[i]->GetY() < dragged->GetY(); --i) {
      points_[i]->SetY(dragged->GetY());
    }
  }
  if (index < last) {
    const CLayer* end = points_[last];
    if (!end->GetVisible() && dragged->GetY() < end->GetY()) SetYIfDifferent(dragged, end->GetY());
    for (int i = index + 1; i <= last && points_[i]->GetVisible() && points_[i]->GetY() > dragged->GetY(); ++i) {
      points_[i]->SetY(dragged->GetY());
    }
  }
  FinishMove(dragged);
}

void CCurvePointLayout::FinishMove(CLayer* dragged) {
  for (CLayer* up = chart_->GetParent(); up != nullptr; up = up->GetParent()) {
    if (up->GetOwner() != nullptr) {
      InvalidateLayer(GetCompositor(), up);
      break;
    }
  }
  ShowCurvePointTooltip(dragged);
}

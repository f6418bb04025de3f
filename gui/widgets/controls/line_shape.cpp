#include "gui/widgets/controls/line_shape.h"

#include "gui/layer.h"
#include "gui/widgets/controls/shape_element.h"

namespace {

constexpr int32_t kLineThickness = 2;
constexpr uint32_t kDefaultLineColor = 0xFFFFFFFF;

}  // namespace

CLineShape::CLineShape(CLayer* parent) : CWidget(parent), shape_(new CShapeElement(GetContentLayer())) {
  shape_->Release();  // the creator's reference; the layer keeps the other
  shape_->style = ShapeStyle::kSolidBar;
  shape_->orientation = ShapeOrientation::kHorizontal;
}

void CLineShape::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  const uint32_t color = text_colors[static_cast<int>(StateSlot::kNormal)];
  shape_->GetLayer()->SetForegroundColor(color != 0 ? color : kDefaultLineColor);
}

void CLineShape::OnXChanged() { shape_->GetLayer()->SetX(0); }

void CLineShape::OnYChanged() { shape_->GetLayer()->SetY(GetContentLayer()->GetHeight() / 2); }

void CLineShape::OnWidthChanged() {
  GetContentLayer()->SetWidth(GetLayer()->GetWidth() - 2 * content_offset_x);
  shape_->GetLayer()->SetWidth(GetContentLayer()->GetWidth());
}

void CLineShape::OnHeightChanged() {
  GetContentLayer()->SetHeight(GetLayer()->GetHeight() - 2 * content_offset_y);
  shape_->GetLayer()->SetHeight(kLineThickness);
  OnYChanged();  // the bar stays on the new centre
}

CLayer* CLineShape::GetChildLayer() { return shape_->GetLayer(); }

// The separator control: a two-pixel solid bar across the content layer,
// kept on its vertical centre, in the widget's normal text colour.
#pragma once

#include "gui/widgets/widget.h"

class CShapeElement;

class CLineShape final : public CWidget {
 public:
  explicit CLineShape(CLayer* parent);

  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const StylePropertyList* list) override;
  CLayer* GetChildLayer() override;

  CShapeElement* Shape() const { return shape_; }

 private:
  CShapeElement* shape_;  // owned by its layer, under the content layer
};

// CFlowContainer: items in wrapping rows that the user reorders by dragging
// them; on the drop the focus order follows the new left-to-right order.
// Layers: own layer, content layer, then the flow layer with the items.
#pragma once

#include "gui/containers/flow_layout.h"
#include "gui/widgets/widget.h"

class CFlowContainer final : public CWidget {
 public:
  explicit CFlowContainer(CLayer* parent);

  void OnPointerUp(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void ApplyProperties(const StylePropertyList* list) override;
  CLayer* GetChildLayer() override { return flow_; }

  CFlowLayout* FlowLayout() const { return layout_; }

 private:
  CLayer* flow_ = nullptr;         // owned by the content layer
  CFlowLayout* layout_ = nullptr;  // owned by the flow layer
};

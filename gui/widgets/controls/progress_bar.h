// A bar that fills a white frame by the share of a total that is done.
#pragma once

#include "gui/widgets/widget.h"

class CProgressBar final : public CWidget {
 public:
  explicit CProgressBar(CLayer* parent);

  void ApplyProperties(const StylePropertyList* list) override;
  // The second argument is the total; 0 counts as 100. The value's first
  // 32 bits are the amount done.
  void SetValue(PoolPtr<uint8_t> value, UINTN total) override;
  void SetState(WidgetState state) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

  CLayer* Bar() const { return bar_; }

 private:
  CLayer* bar_;
};

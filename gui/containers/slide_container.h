// CSlideContainer: a panel that slides in from the right when the pointer
// rests in its top-right corner and back out when the pointer leaves it to
// the left. Its items stand in a line on an item layer; they can take the
// focus only while the panel is open.
#pragma once

#include "gui/containers/linear_layout.h"
#include "gui/widgets/widget.h"

inline constexpr uint32_t kSlideMs = 700;
inline constexpr int32_t kSlideCorner = 20;
inline constexpr uint32_t kSlideClient = 1;

class CSlideContainer final : public CWidget {
 public:
  explicit CSlideContainer(CLayer* parent);
  ~CSlideContainer() override;

  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnMessage(uint32_t code) override;
  void ApplyProperties(const StylePropertyList* list) override;
  void OnAnimationProgress(uint32_t client_id, double eased) override;
  void OnAnimationEnd(uint32_t client_id) override;
  CLayer* GetChildLayer() override { return items_; }

  bool Open() const { return open_ != 0; }
  CAnimation slide;

 private:
  void StartSlide(bool opening);
  void RegisterItems(bool enabled);

  CLayer* items_ = nullptr;  // under the content layer
  CLinearLayout* layout_ = nullptr;
  uint8_t opening_ = 0;
  uint8_t sliding_ = 0;
  uint8_t open_ = 0;
  uint8_t home_pending_ = 1;
  int32_t start_x_ = 0;
  int32_t start_y_ = 0;
  int32_t end_x_ = 0;
  int32_t end_y_ = 0;
  int32_t home_x_ = 0;
  int32_t home_y_ = 0;
};

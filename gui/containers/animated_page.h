// CAnimatedPageContainer: a page whose children the arrows and tab walk in
// a circle, and whose layer its own animation handlers place between a
// start and an end position (both at the anchor unless a caller sets them).
// It is a page container in every other way and answers to that class.
#pragma once

#include "gui/containers/page_container.h"

class CAnimatedPageContainer final : public CPageContainer {
 public:
  explicit CAnimatedPageContainer(CLayer* parent);
  ~CAnimatedPageContainer() override;

  void OnMessage(uint32_t code) override;
  void OnAnimationProgress(uint32_t client_id, double eased) override;
  void OnAnimationEnd(uint32_t client_id) override;

  int32_t from_x = 0;
  int32_t from_y = 0;
  int32_t to_x = 0;
  int32_t to_y = 0;
  int32_t final_x = 0;
  int32_t final_y = 0;
  CAnimation second;
  uint8_t animating = 0;

 private:
  void Circle(bool forward);
};

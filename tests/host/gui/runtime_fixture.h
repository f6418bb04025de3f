// A graphical session on the fake's screen: a root layer of the screen's
// size bound to the compositor, the dispatcher over it, and at the end every
// singleton released so that the next test starts clean.
#pragma once

#include "gui/application.h"
#include "gui/compositor.h"
#include "gui/layer.h"
#include "gui/pointer_dispatcher.h"
#include "gui/timer_service.h"
#include "tests/firmware/firmware_test.h"

class RuntimeTest : public FirmwareTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One pass of the session loop.
  void Pass();
  // A layer that paints a colour, placed and sized.
  static CLayer* AddColourLayer(CLayer* parent, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);

  CLayer* root = nullptr;
};

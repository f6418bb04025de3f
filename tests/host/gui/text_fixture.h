// A graphical session whose typeface table holds one font read from the
// system's font files, with a way to write the screen out for a look.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/typeface.h"
#include "tests/host/gui/runtime_fixture.h"

class TextTest : public RuntimeTest {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The screen as the fake graphics output shows it, as ARGB.
  uint32_t ScreenPixel(int32_t x, int32_t y);
  // Writes the screen to $NORV_SCENE_DIR/<name>.pam when the variable is set.
  void DumpScreen(const std::string& name);

  static std::vector<uint8_t>* font_data_;
  std::unique_ptr<gfx::Typeface> face_;
};

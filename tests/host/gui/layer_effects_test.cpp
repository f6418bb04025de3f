#include "gui/compositor.h"
#include "gui/layer.h"
#include "tests/host/gui/runtime_fixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;

class LayerEffectsTest : public RuntimeTest {
 protected:
  uint32_t At(int32_t x, int32_t y) {
    const EFI_GRAPHICS_OUTPUT_BLT_PIXEL p = fake.GraphicsOutput().Pixel(static_cast<UINT32>(x), static_cast<UINT32>(y));
    return 0xFF000000U | (static_cast<uint32_t>(p.Red) << 16) | (static_cast<uint32_t>(p.Green) << 8) | p.Blue;
  }
};

TEST_F(LayerEffectsTest, KeepInsideMovesTheLayerBackAndTheLeftEdgeWins) {
  CLayer* area = AddColourLayer(root, 100, 100, 200, 100, 0);
  area->clip_children = true;
  CLayer* child = AddColourLayer(area, 150, 20, 50, 10, 0);
  child->keep_inside = true;
  child->SetWidth(80);  // pokes out on the right
  EXPECT_EQ(child->GetX(), 120);
  child->SetWidth(300);  // wider than the area
  EXPECT_EQ(child->GetX(), 0);
}

TEST_F(LayerEffectsTest, ATurnedLayerIsComposedTurnedAndItsOldPixelsLeave) {
  CLayer* bar = AddColourLayer(root, 100, 100, 40, 10, kRed);
  Pass();
  EXPECT_EQ(At(130, 105), kRed);
  bar->SetRotation(90);  // about its top-left corner
  Pass();
  EXPECT_EQ(At(95, 130), kRed);
  EXPECT_NE(At(130, 105), kRed);
}

TEST_F(LayerEffectsTest, TheColourMatrixFiltersTheStore) {
  CLayer* layer = AddColourLayer(root, 10, 10, 20, 20, kRed);
  layer->SetColorMatrix({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
  layer->use_color_matrix = true;
  Pass();
  EXPECT_EQ(At(15, 15), kBlue);
}

TEST_F(LayerEffectsTest, AFlattenedTranslucentLayerBlendsItsChildrenOnce) {
  CLayer* group = AddColourLayer(root, 0, 0, 100, 50, 0);
  AddColourLayer(group, 0, 0, 60, 50, kRed);
  AddColourLayer(group, 40, 0, 60, 50, kGreen);
  group->SetAlpha(128);
  Pass();
  const uint32_t blended_twice = At(50, 25);
  group->SetFlattenChildren(true);
  Pass();
  EXPECT_NE(At(50, 25), blended_twice);
  EXPECT_EQ(At(50, 25), At(90, 25)) << "the overlap looks like the green alone";
}

TEST_F(LayerEffectsTest, BlurBehindSoftensWhatLiesUnderTheLayer) {
  AddColourLayer(root, 0, 0, 50, 100, 0xFFFFFFFF);
  CLayer* glass = AddColourLayer(root, 20, 20, 60, 60, 0);
  glass->blur_behind = true;
  glass->needs_repaint = false;
  Pass();
  const uint32_t edge = At(50, 50) & 0xFF;
  EXPECT_GT(edge, 0U);
  EXPECT_LT(edge, 255U);
  EXPECT_EQ(At(10, 90), 0xFFFFFFFF) << "outside the layer nothing is blurred";
}

}  // namespace

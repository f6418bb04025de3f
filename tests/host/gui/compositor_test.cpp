#include <random>
#include <vector>

#include "tests/host/gui/runtime_fixture.h"

namespace {

using CompositorTest = RuntimeTest;

std::vector<uint32_t> Screen(FakeGraphicsOutput& screen) {
  std::vector<uint32_t> pixels;
  for (UINT32 y = 0; y < screen.Height(); ++y) {
    for (UINT32 x = 0; x < screen.Width(); ++x) {
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL p = screen.Pixel(x, y);
      pixels.push_back(p.Blue | p.Green << 8 | p.Red << 16);
    }
  }
  return pixels;
}

TEST_F(CompositorTest, IncrementalChangesEqualAFullRecomposition) {
  std::mt19937 random(7);
  auto pick = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  std::vector<CLayer*> layers;
  auto add = [&] {
    const uint32_t colour = 0x80000000u | (random() & 0xFFFFFFu);
    CLayer* layer = AddColourLayer(root, pick(1100), pick(700), 40 + pick(200), 40 + pick(150), colour);
    layer->SetAlpha(static_cast<uint8_t>(60 + pick(190)));
    layers.push_back(layer);
  };
  for (int i = 0; i < 12; ++i) add();
  Pass();
  for (int step = 0; step < 200; ++step) {
    CLayer* layer = layers[static_cast<size_t>(pick(static_cast<int32_t>(layers.size())))];
    switch (pick(4)) {
      case 0:
        layer->SetX(pick(1200) - 100);
        layer->SetY(pick(800) - 100);
        break;
      case 1:
        layer->SetVisible(!layer->GetVisible());
        break;
      case 2:
        layer->SetAlpha(static_cast<uint8_t>(pick(256)));
        break;
      case 3:
        root->RemoveChild(layer);
        std::erase(layers, layer);
        add();
        break;
    }
    if (pick(3) == 0) Pass();
  }
  Pass();
  const std::vector<uint32_t> incremental = Screen(fake.GraphicsOutput());
  AddDirtyRect(GetCompositor(), root);
  Pass();
  EXPECT_EQ(incremental, Screen(fake.GraphicsOutput()));
}

TEST_F(CompositorTest, FortyChangesAreFortyBltsAndTheFortyFirstIsOneFullScreenBlt) {
  std::vector<CLayer*> layers;
  for (int i = 0; i < 41; ++i)
    layers.push_back(AddColourLayer(root, (i % 10) * 100, (i / 10) * 100, 50, 50, 0xFF204060));
  Pass();
  for (const size_t changes : {40u, 41u}) {
    const UINTN before = fake.GraphicsOutput().BltCalls();
    for (size_t i = 0; i < changes; ++i)
      layers[i]->SetBackgroundColor(0xFF000000u | static_cast<uint32_t>(changes * 1000 + i));
    Pass();
    EXPECT_EQ(fake.GraphicsOutput().BltCalls() - before, changes == 40 ? 40u : 1u) << changes;
  }
  // The last layer shows its new colour although its own entry was dropped.
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL p = fake.GraphicsOutput().Pixel(10 + 0, 410);
  EXPECT_EQ(p.Blue | p.Green << 8 | p.Red << 16, (41u * 1000 + 40) & 0xFFFFFF);
}

TEST_F(CompositorTest, AnIdlePassBltsNothingAndALayerThatPaintsNothingHasNoStore) {
  CLayer* group = new CLayer(root);
  group->SetWidth(300);
  group->SetHeight(300);
  CLayer* child = AddColourLayer(group, 10, 10, 20, 20, 0xFFFFFFFF);
  Pass();
  EXPECT_EQ(group->GetBackingStore(), nullptr);
  EXPECT_NE(child->GetBackingStore(), nullptr);
  const UINTN before = fake.GraphicsOutput().BltCalls();
  Pass();
  Pass();
  EXPECT_EQ(fake.GraphicsOutput().BltCalls(), before);
}

TEST_F(CompositorTest, NoStoreForSizesThatAreNotPositive) {
  for (const auto& [w, h] : std::vector<std::pair<int32_t, int32_t>>{{-5, 10}, {10, -5}, {0, 10}, {-70000, -70000}}) {
    CLayer* layer = AddColourLayer(root, 5, 5, w, h, 0xFFFFFFFF);
    Pass();
    EXPECT_EQ(layer->GetBackingStore(), nullptr) << w << " x " << h;
    root->RemoveChild(layer);
  }
}

TEST_F(CompositorTest, AHiddenLayerLeavesTheScreen) {
  CLayer* layer = AddColourLayer(root, 100, 100, 50, 50, 0xFFFF0000);
  Pass();
  EXPECT_EQ(fake.GraphicsOutput().Pixel(120, 120).Red, 0xFF);
  layer->SetVisible(false);
  Pass();
  EXPECT_EQ(fake.GraphicsOutput().Pixel(120, 120).Red, 0);
}

}  // namespace

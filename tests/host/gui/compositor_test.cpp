/*
 * Checks that redrawing only what changed leaves the same screen as composing everything. Layers
 * are changed, a pass brings the changes to the fake graphics output, and its pixels are read back
 * and compared with a full composition. The random tests use fixed seeds, so a failing sequence
 * can be repeated. Other tests count blts, to show how much work a pass did, or look at single
 * pixels and backing stores.
 */
#include <optional>
#include <random>
#include <vector>

#include "gfx/blend.h"
#include "gfx/canvas.h"
#include "tests/host/gui/runtime_fixture.h"

namespace {

using CompositorTest = RuntimeTest;

// Packs the pixels as 0x00RRGGBB, row by row from the top, the same form that FullComposition
// returns, so the two vectors compare directly.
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
    // Half-transparent colours under a layer alpha of 60 to 249 let everything below show through,
    // so a wrong order or a region drawn twice changes the result.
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
        // Positions start at -100, so layers also hang over the left and top edges of the screen.
        layer->SetX(pick(1200) - 100);
        layer->SetY(pick(800) - 100);
        break;
      case 1:
        layer->SetVisible(!layer->GetVisible());
        break;
      case 2:
        layer->SetAlpha(static_cast<uint8_t>(pick(256)));
        break;
      default:
        root->RemoveChild(layer);
        // The pointer leaves the list together with the layer, so no later step can pick a layer
        // that is out of the tree. A new one takes its place and keeps the count at 12.
        std::erase(layers, layer);
        add();
        break;
    }
    // About one step in three runs a pass, so several changes, often to the same layer, pile up in
    // between.
    if (pick(3) == 0) Pass();
  }
  Pass();
  const std::vector<uint32_t> incremental = Screen(fake.GraphicsOutput());
  // Marking the root dirty makes the next pass compose the whole screen again. Anything the small
  // updates left stale would show as a difference.
  AddDirtyRect(GetCompositor(), root);
  Pass();
  EXPECT_EQ(incremental, Screen(fake.GraphicsOutput()));
}

// What the screen must show: every layer composed from the black ground, no
// layer left out.
std::vector<uint32_t> FullComposition(CLayer* root) {
  std::optional<gfx::Bitmap> frame = gfx::Bitmap::Allocate(root->GetWidth(), root->GetHeight());
  frame->Erase(0xFF000000);
  gfx::Canvas canvas(*frame);
  // Calls Compose on the root directly with the full bounds, so neither the dirty list nor the
  // choice of a starting layer has a part in the expected picture.
  root->Compose(canvas, root->GetBounds(), 255);
  std::vector<uint32_t> pixels;
  for (int32_t y = 0; y < frame->Height(); ++y) {
    for (const gfx::Pixel p : frame->Row(y)) pixels.push_back(p & 0xFFFFFF);
  }
  return pixels;
}

// Opaque layers hide what lies below them, so composing starts at them; but
// not under a translucent parent, outside a clipping parent, when turned or
// colour-filtered, or once their ground is no longer opaque.
TEST_F(CompositorTest, ComposingFromTheTopOpaqueLayerEqualsComposingEveryLayer) {
  std::mt19937 random(11);
  auto pick = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  auto colour = [&](bool opaque) { return (opaque ? 0xFF000000u : 0x90000000u) | (random() & 0x7F7F7Fu); };
  std::vector<CLayer*> layers;
  layers.push_back(AddColourLayer(root, 0, 0, root->GetWidth(), root->GetHeight(), 0xFF102030));
  CLayer* faded = AddColourLayer(root, 100, 100, 600, 400, 0xFF800000);
  faded->SetAlpha(128);
  // Opaque by its own colour and covering its parent completely, yet the parent's alpha of 128
  // lets the ground through.
  layers.push_back(AddColourLayer(faded, 0, 0, 600, 400, 0xFF00FF00));
  CLayer* clipping = AddColourLayer(root, 300, 200, 200, 200, 0x80000080);
  clipping->clip_children = true;
  // Spans (200, 100) to (700, 600) on the screen, but its parent cuts it to (300, 200) to (500,
  // 400). Outside that part it hides nothing.
  layers.push_back(AddColourLayer(clipping, -100, -100, 500, 500, 0xFFFFFF00));
  CLayer* turned = AddColourLayer(root, 500, 300, 300, 300, 0xFF00FFFF);
  turned->SetRotation(30);
  CLayer* filtered = AddColourLayer(root, 50, 500, 400, 200, 0xFFFF00FF);
  filtered->use_color_matrix = true;
  // Read as rows of five for red, green, blue and alpha, this drops red and halves alpha, so a
  // layer with an opaque colour comes out translucent.
  filtered->SetColorMatrix({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5F, 0});
  CLayer* thinned = AddColourLayer(root, 900, 450, 200, 150, 0xFF405060);
  layers.insert(layers.end(), {faded, clipping, turned, filtered, thinned});
  Pass();
  // Changed only after a pass has shown the layer opaque, so whatever was concluded from the old
  // colour has to be given up.
  thinned->SetBackgroundColor(0x80405060);
  // A small probe on top makes dirty areas that lie inside one layer only:
  // in the clipped child beyond its parent, in the faded parent's opaque
  // child, in the turned layer's bounds but beside its turned shape, in the
  // colour-filtered layer, in the one whose ground thinned. Each spot is
  // composed again once the probe has left it.
  CLayer* probe = AddColourLayer(root, 0, 0, 20, 20, 0x80FFFFFF);
  // The last stop, at the lower left, is there to make the probe leave the thinned layer, so that
  // this spot is composed again too.
  for (const auto& [x, y] : {std::pair{210, 110}, {610, 450}, {760, 320}, {60, 510}, {910, 460}, {0, 780}}) {
    probe->SetX(x);
    probe->SetY(y);
    Pass();
    ASSERT_EQ(Screen(fake.GraphicsOutput()), FullComposition(root)) << x << ", " << y;
  }
  // A turned layer that moves leaves nothing of its turned shape behind.
  turned->SetX(560);
  Pass();
  ASSERT_EQ(Screen(fake.GraphicsOutput()), FullComposition(root));
  // This pixel lies in the thinned layer with only the ground below it. Its value is worked out
  // from the blend functions and not through Compose: red is about 32 from the layer plus 8 from
  // the ground, 40 in all.
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL thin = fake.GraphicsOutput().Pixel(950, 550);
  EXPECT_EQ(thin.Blue | thin.Green << 8 | thin.Red << 16,
            gfx::SourceOver(gfx::Premultiply(0x80405060), 0xFF102030) & 0xFFFFFF);
  for (int i = 0; i < 8; ++i) {
    layers.push_back(AddColourLayer(root, pick(1100), pick(700), 50 + pick(400), 50 + pick(300), colour(i % 2 == 0)));
  }
  Pass();
  ASSERT_EQ(Screen(fake.GraphicsOutput()), FullComposition(root));
  for (int step = 0; step < 30; ++step) {
    CLayer* layer = layers[static_cast<size_t>(pick(static_cast<int32_t>(layers.size())))];
    switch (pick(4)) {
      case 0:
        layer->SetX(pick(900) - 100);
        layer->SetY(pick(600) - 100);
        break;
      case 1:
        layer->SetVisible(!layer->GetVisible());
        break;
      case 2:
        // Half of the picks are exactly 255, the rest 0 to 254, so layers often switch between
        // hiding what is below and letting it through.
        layer->SetAlpha(pick(2) == 0 ? 255 : static_cast<uint8_t>(pick(255)));
        break;
      default:
        layer->SetBackgroundColor(colour(pick(2) == 0));
        break;
    }
    // A pass and a full comparison after each step, so a failure names the change that caused it.
    Pass();
    ASSERT_EQ(Screen(fake.GraphicsOutput()), FullComposition(root)) << "step " << step;
  }
}

TEST_F(CompositorTest, FortyChangesAreFortyBltsAndTheFortyFirstIsOneFullScreenBlt) {
  std::vector<CLayer*> layers;
  // The layers are 50 px wide on a grid of 100 px, so their dirty areas neither touch nor overlap
  // and each change stays an entry of its own. The one with i = 40 starts the fifth row at (0,
  // 400).
  for (int i = 0; i < 41; ++i)
    layers.push_back(AddColourLayer(root, (i % 10) * 100, (i / 10) * 100, 50, 50, 0xFF204060));
  Pass();
  for (const size_t changes : {40u, 41u}) {
    const UINTN before = fake.GraphicsOutput().BltCalls();
    // The colours differ between layers and between the two rounds, 40000 to 40039 and then 41000
    // to 41040, so each assignment is a real change.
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
  // The group has a size but no background colour, so it has nothing to paint itself; only its
  // child needs a store.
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
  // In the last pair two negatives give a positive area, and 70000 * 70000 = 4,900,000,000 does
  // not fit in 32 bits. A check of the area alone would not refuse it; each side has to be
  // positive.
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
  // With the layer hidden, the black ground shows again at the same pixel, so red falls from 0xFF
  // to 0.
  EXPECT_EQ(fake.GraphicsOutput().Pixel(120, 120).Red, 0);
}

}  // namespace

/*
 * Renders shape elements and the line shape, then reads the screen back to check which pixels they
 * coloured. MakeShape puts a red shape with a given style and orientation at a fixed corner under
 * the root, Frame draws it, and Lit or ScreenPixel reads the result, so a check placed before
 * Frame would see the earlier picture. The shapes share that one corner, which is why loops
 * expecting lit pixels take each shape out of the tree before making the next.
 */
#include "gui/widgets/controls/line_shape.h"
#include "gui/widgets/controls/shape_element.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;

class ShapeTest : public ControlsTest {
 protected:
  // The creation reference is dropped at once, so the shape lives on through its place under root.
  // The returned pointer is borrowed and must not be used after its layer is removed.
  CShapeElement* MakeShape(ShapeStyle style, ShapeOrientation orientation, int32_t w, int32_t h) {
    auto* shape = new CShapeElement(root);
    shape->Release();
    shape->style = style;
    shape->orientation = orientation;
    CLayer* layer = shape->GetLayer();
    Place(layer, kLeft, kTop, w, h);
    layer->SetForegroundColor(kRed);
    return shape;
  }
  // Which pixels of the area carry any colour, row by row.
  std::string Lit(int32_t w, int32_t h) {
    // Any pixel that differs from black counts as lit, however dim, so this shows coverage and not
    // brightness. Each row ends in a newline: a 4 x 3 area gives 15 characters.
    std::string out;
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) out += ScreenPixel(kLeft + x, kTop + y) != kBlack ? '#' : '.';
      out += '\n';
    }
    return out;
  }
  static constexpr int32_t kLeft = 40;
  static constexpr int32_t kTop = 30;
};

TEST_F(ShapeTest, EdgeLinesRunAlongTheBottomOrTheRightEdge) {
  MakeShape(ShapeStyle::kEdgeLine, ShapeOrientation::kHorizontal, 6, 3);
  Frame();
  EXPECT_EQ(Lit(6, 3), "......\n......\n######\n");
  EXPECT_EQ(ScreenPixel(kLeft, kTop + 2), kRed);
}

TEST_F(ShapeTest, VerticalEdgeLineIsTheRightColumn) {
  MakeShape(ShapeStyle::kEdgeLine, ShapeOrientation::kVertical, 4, 3);
  Frame();
  EXPECT_EQ(Lit(4, 3), "...#\n...#\n...#\n");
}

TEST_F(ShapeTest, SolidBarFillsTheLayerInEitherOrientation) {
  for (auto orientation : {ShapeOrientation::kHorizontal, ShapeOrientation::kVertical}) {
    CShapeElement* shape = MakeShape(ShapeStyle::kSolidBar, orientation, 5, 4);
    Frame();
    EXPECT_EQ(Lit(5, 4), "#####\n#####\n#####\n#####\n");
    EXPECT_EQ(ScreenPixel(kLeft + 4, kTop + 3), kRed);
    // Without this removal the first bar would still be on screen and would satisfy the check for
    // the second orientation by itself.
    root->RemoveChild(shape->GetLayer());
    Frame();
  }
}

TEST_F(ShapeTest, StylesWithoutAPainterDrawNothing) {
  // The raw numbers are cast past the enum's type on purpose. Earlier shapes stay in the tree, so
  // each later round also needs them to go on drawing nothing.
  for (int32_t style : {2, 3, 7, -1}) {
    MakeShape(static_cast<ShapeStyle>(style), ShapeOrientation::kHorizontal, 8, 4);
    Frame();
    EXPECT_EQ(Lit(8, 4), "........\n........\n........\n........\n") << style;
  }
}

uint32_t RedOf(uint32_t pixel) { return (pixel >> 16) & 0xFF; }

TEST_F(ShapeTest, FadingBarsAreBrightWhereTheirStyleSays) {
  struct Case {
    ShapeStyle style;
    int32_t bright_x;
    int32_t dim_x;
  };
  // A vertical bar 10 x 100 fades across its width: the gradient is centred
  // on the middle row at the far end, the near end or the middle.
  for (const Case& c :
       {Case{ShapeStyle::kFadeToNear, 9, 0}, Case{ShapeStyle::kFadeToFar, 0, 9}, Case{ShapeStyle::kFadeToEnds, 5, 0}}) {
    CShapeElement* shape = MakeShape(c.style, ShapeOrientation::kVertical, 10, 100);
    Frame();
    const uint32_t bright = RedOf(ScreenPixel(kLeft + c.bright_x, kTop + 50));
    const uint32_t dim = RedOf(ScreenPixel(kLeft + c.dim_x, kTop + 50));
    EXPECT_GT(bright, 150U) << static_cast<int>(c.style);
    // The limit is relative: a bright pixel of 200 needs a dim one below 100.
    EXPECT_LT(dim, bright / 2) << static_cast<int>(c.style);
    root->RemoveChild(shape->GetLayer());
    Frame();
  }
}

TEST_F(ShapeTest, MiddleFadeOfOnePixelIsPlain) {
  MakeShape(ShapeStyle::kFadeToEnds, ShapeOrientation::kHorizontal, 1, 6);
  Frame();
  for (int32_t y = 0; y < 6; ++y) EXPECT_EQ(ScreenPixel(kLeft, kTop + y), kRed) << y;
}

TEST_F(ShapeTest, LineShapeCentresATwoPixelBarInTheTextColour) {
  StyleList plain;
  plain.Add32(StylePropertyId::kTextColor, 0);
  auto* line = Make<CLineShape>(root, 20, 200, 300, 20);
  line->ApplyProperties(plain.Head());
  CLayer* bar = line->GetChildLayer();
  // The bar starts at half the line's height, 20 / 2 = 10, and is two pixels high, so it covers
  // screen rows 210 and 211. Rows 209 and 212 must stay black, and column 319 is the last one, 20
  // + 300 - 1.
  EXPECT_EQ(bar->GetY(), 10);
  EXPECT_EQ(bar->GetHeight(), 2);
  EXPECT_EQ(bar->GetWidth(), 300);
  Frame();
  EXPECT_EQ(ScreenPixel(20, 210), 0xFFFFFFFF);  // white for a text colour of 0
  EXPECT_EQ(ScreenPixel(319, 211), 0xFFFFFFFF);
  EXPECT_EQ(ScreenPixel(20, 209), kBlack);
  EXPECT_EQ(ScreenPixel(20, 212), kBlack);

  StyleList coloured;
  coloured.Add32(StylePropertyId::kTextColor, 0xFF1CECFE);
  line->ApplyProperties(coloured.Head());
  bar->Invalidate();
  Frame();
  EXPECT_EQ(ScreenPixel(100, 210), 0xFF1CECFE);
  Snapshot("line-shape", 0, 190, 340, 40);

  line->SetState(WidgetState::kHidden);
  EXPECT_FALSE(line->GetLayer()->GetVisible());
}

}  // namespace

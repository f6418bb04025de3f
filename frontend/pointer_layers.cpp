// The cursor shows the built-in image pack's pictures, the arrow and the
// hand that widgets ask for while hovered. Where the board's pack lacks
// them an arrow is drawn here: a cursor that shows nothing leaves a pointer
// user lost.
#include "frontend/pointer_layers.h"

#include <algorithm>
#include <array>

#include "gfx/canvas.h"
#include "gfx/path.h"
#include "gui/compositor.h"
#include "gui/layer.h"
#include "gui/screen_scale.h"
#include "gui/text/cursor_element.h"
#include "gui/text/hint_bubble.h"
#include "gui/text/text_element.h"
#include "gui/widgets/widget.h"

namespace {

constexpr int32_t kHintFontSize = 14;
constexpr uint32_t kArrowFill = 0xFFFFFFFF;
constexpr uint32_t kArrowEdge = 0xFF16181A;

// The arrow's outline in the 32-pixel cursor cell; its tip is the hot spot.
constexpr std::array<gfx::Point, 7> kArrow = {{
    {1, 1},
    {1, 21},
    {6, 16},
    {10, 25},
    {14, 23},
    {10, 15},
    {16, 15},
}};

class CArrowCursor final : public CObject {
 public:
  // Hidden until the pointer first moves: a board without a pointing
  // device shows no cursor.
  explicit CArrowCursor(CLayer* parent) {
    auto* layer = new CLayer(parent);
    layer->SetOwner(this);
    layer->SetWidth(kCursorSize);
    layer->SetHeight(kCursorSize);
    layer->needs_repaint = true;
    layer->SetImageById(&kBuiltInImagePack, kPointerCursorImage);
    layer->SetImageVisible(true);
    layer->SetVisible(false);
  }

  void OnXChanged() override { Show(); }
  void OnYChanged() override { Show(); }

  // A picture set on the layer (a pack that has the cursors) replaces the
  // drawn arrow.
  void Paint(gfx::Canvas& canvas) override {
    const gfx::Bitmap* image = GetLayer()->GetImage();
    if (image != nullptr && !image->Empty()) return;
    gfx::Path arrow;
    arrow.AddPolygon(kArrow);
    gfx::Paint fill;
    fill.color = kArrowFill;
    fill.antialias = true;
    canvas.DrawPath(arrow, fill);
    // A dark rim keeps the arrow visible over white.
    std::array<gfx::Point, kArrow.size() + 1> rim{};
    std::copy(kArrow.begin(), kArrow.end(), rim.begin());
    rim.back() = kArrow.front();
    gfx::Paint edge;
    edge.color = kArrowEdge;
    edge.style = gfx::Paint::Style::kStroke;
    canvas.DrawPolyline(rim, edge);
  }

 private:
  void Show() {
    if (!GetLayer()->GetVisible()) GetLayer()->SetVisible(true);
  }
};

CHintBubble* Bubble() {
  CLayer* hint = GetCompositor().hint_layer;
  return hint != nullptr ? static_cast<CHintBubble*>(hint->GetOwner()) : nullptr;
}

}  // namespace

bool CreatePointerLayers(CLayer* root) {
  if (root == nullptr) return false;
  auto* bubble = new CHintBubble(root);
  bubble->Text()->font_size = ScaleY(kHintFontSize);
  bubble->Release();  // the creator's reference; the layer keeps the bubble
  auto* cursor = new CArrowCursor(root);
  cursor->Release();
  CCompositor& compositor = GetCompositor();
  compositor.hint_layer = bubble->GetLayer();
  compositor.cursor_layer = cursor->GetLayer();
  return true;
}

void SetHintBubbleText(const CHAR16* text) {
  if (CHintBubble* bubble = Bubble()) bubble->SetText(text);
}

void RaiseHintBubble() {
  CCompositor& compositor = GetCompositor();
  if (compositor.hint_layer != nullptr) compositor.hint_layer->BringToFront();
  if (compositor.cursor_layer != nullptr) compositor.cursor_layer->BringToFront();
}

void LowerHintBubble() {
  if (CLayer* hint = GetCompositor().hint_layer) {
    hint->SendToBack();
    hint->Invalidate();
  }
}

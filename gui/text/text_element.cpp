#include "gui/text/text_element.h"

#include "gfx/canvas.h"
#include "gui/layer.h"
#include "gui/text/text_measure.h"
#include "gui/text/typeface_table.h"

namespace {

// Room that an auto-sized layer keeps below its lines.
constexpr int32_t kAutoSizeSlack = 4;
// The outline pass is drawn this much up and left of its own offset.
constexpr int32_t kOutlineShift = 2;

int32_t CountUnits(const CHAR16* text) {
  int32_t length = 0;
  if (text != nullptr) {
    while (text[length] != u'\0') ++length;
  }
  return length;
}

}  // namespace

CTextElement::CTextElement(CLayer* parent) {
  auto* layer = new CLayer(parent);
  layer->SetOwner(this);
  layer->needs_repaint = true;
  if (parent != nullptr) parent->NotifyChildAdded(layer);
  layout_.wrap = TextWrap::kWords;
  layout_.spacing_factor = 1.0F;
}

TextWrap CTextElement::WrapFromFlags() const {
  if (multi_line != 0) return break_at_words != 0 ? TextWrap::kWords : TextWrap::kChars;
  return break_at_words != 0 ? TextWrap::kSingleLineWords : TextWrap::kSingleLineChars;
}

void CTextElement::PreparePaint() {
  paint_.antialias = true;
  paint_.style = gfx::Paint::Style::kFill;
  paint_.text_size = font_size > 0 ? static_cast<float>(font_size) : gfx::kDefaultTextSize;
  paint_.typeface = SelectTypeface(font_reference);
  layout_.spacing_factor = line_spacing_factor;
  layout_.spacing_addend = line_spacing_addend;
}

gfx::Rect CTextElement::InnerBox(int32_t width, int32_t height) const {
  const auto left = static_cast<float>(margin_x + left_offset);
  return {left, static_cast<float>(margin_y), left + static_cast<float>(width - 2 * margin_x - width_reduction),
          static_cast<float>(height - margin_y)};
}

int32_t CTextElement::MeasuredWidth() {
  int32_t width = 2 * margin_x + MeasureTextWidth(layout_.Plain(), paint_) - width_reduction;
  if (GetLayer()->draw_outline) width += 2 * outline_width;
  return width;
}

int32_t CTextElement::MeasuredHeight(const gfx::Rect& box, TextWrap wrap) {
  layout_.box = box;
  layout_.wrap = wrap;
  auto height = static_cast<int32_t>(MeasureTextHeight(layout_)) + 2 * margin_y + kAutoSizeSlack;
  if (GetLayer()->draw_outline) height += 2 * outline_width;
  return height;
}

void CTextElement::FitLayer() {
  CLayer* layer = GetLayer();
  const CLayer* parent = layer->GetParent();
  const int32_t parent_width = parent != nullptr ? parent->GetWidth() : 0;
  const int32_t parent_height = parent != nullptr ? parent->GetHeight() : 0;
  if (layer->auto_size) {
    layer->SetHeight(MeasuredHeight(InnerBox(parent_width, parent_height), layout_.wrap));
    layer->SetWidth(MeasuredWidth());
  } else if (layer->auto_height) {
    gfx::Rect box = InnerBox(layer->GetWidth() + 2 * margin_x, parent_height);
    layer->SetHeight(MeasuredHeight(box, WrapFromFlags()));
  } else if (layer->auto_width) {
    layer->SetWidth(MeasuredWidth());
  }
}

void CTextElement::SetText(const CHAR16* text) {
  const int32_t previous = length_;
  text_ = text;
  length_ = CountUnits(text);
  if (length_ == 0 && previous == 0) return;
  PreparePaint();
  SetLayoutText(layout_, text_, static_cast<size_t>(length_), &paint_);
  FitLayer();
  GetLayer()->Invalidate();
}

// Centred text sits halfway down the room its lines leave; bottom-aligned
// text ends at the box's bottom.
void CTextElement::AlignBox(gfx::Rect& box, float measured_height) const {
  if (vertical_alignment == TextAlign::kCentre) box.top += (box.Height() - measured_height) * 0.5F;
  if (vertical_alignment == TextAlign::kEnd) box.top = box.bottom - measured_height;
}

// Centred and end-aligned text is placed by its measured width, `shift`
// pixels to the right; start-aligned text keeps the box's left edge.
void CTextElement::AlignLine(gfx::Rect& box, float width, float shift) {
  const auto layer_width = static_cast<float>(GetLayer()->GetWidth());
  if (horizontal_alignment == TextAlign::kCentre) box.left = layer_width / 2 - width * 0.5F + shift;
  if (horizontal_alignment == TextAlign::kEnd) box.left = layer_width - width + shift;
}

void CTextElement::DrawOutlinePass(gfx::Canvas& canvas) {
  const CLayer* layer = GetLayer();
  gfx::Paint shadow;
  shadow.antialias = true;
  shadow.SetBlur(static_cast<float>(outline_width - kOutlineShift), gfx::BlurStyle::kNormal);
  shadow.color = outline_color;
  shadow.typeface = paint_.typeface;
  shadow.text_size = paint_.text_size;
  const auto left = static_cast<float>(margin_x + outline_width + left_offset - kOutlineShift);
  const auto top = static_cast<float>(outline_width + margin_y - kOutlineShift);
  gfx::Rect box{left, top, left + static_cast<float>(layer->GetWidth() - 2 * margin_x - width_reduction),
                top + static_cast<float>(layer->GetHeight() - 2 * margin_y)};
  layout_.box = box;
  layout_.wrap = multi_line != 0 ? TextWrap::kWords : TextWrap::kSingleLineWords;
  layout_.align = TextVerticalAlign::kTop;
  AlignBox(box, MeasureTextHeight(layout_));
  // The shadow keeps its offset from the text however the text is aligned.
  const auto shift = static_cast<float>(outline_width - kOutlineShift);
  AlignLine(box, static_cast<float>(MeasureTextWidth(layout_.Plain(), shadow)), shift);
  layout_.box = box;
  layout_.caret_shown = false;
  DrawTextLayout(layout_, canvas, shadow);
}

void CTextElement::Paint(gfx::Canvas& canvas) {
  CLayer* layer = GetLayer();
  PreparePaint();
  if (length_ == 0) {
    if (caret_shown != 0) {
      paint_.color = layer->GetForegroundColor();
      DrawCaretOnly(canvas, paint_, static_cast<float>(margin_x + left_offset), static_cast<float>(margin_y));
    }
    return;
  }
  if (layer->draw_outline) DrawOutlinePass(canvas);
  if (glow != 0) {
    paint_.SetBlur(glow_radius, static_cast<gfx::BlurStyle>(layer->text_blur_style));
  } else {
    paint_.blur.reset();
  }
  paint_.color = layer->GetForegroundColor();
  gfx::Rect box = InnerBox(layer->GetWidth(), layer->GetHeight());
  layout_.box = box;
  layout_.wrap = WrapFromFlags();
  layout_.align = TextVerticalAlign::kTop;
  AlignBox(box, MeasureTextHeight(layout_));
  // Only centred and end-aligned text needs its width, a walk over every
  // glyph on each paint.
  if (horizontal_alignment == TextAlign::kCentre || horizontal_alignment == TextAlign::kEnd) {
    AlignLine(box, static_cast<float>(MeasureTextWidth(layout_.Plain(), paint_)), 0);
  }
  layout_.box = box;
  layout_.caret_shown = caret_shown != 0;
  layout_.caret_index = caret_index;
  text_box_ = box;
  DrawTextLayout(layout_, canvas, paint_);
}

// CTextElement: one piece of text drawn into its own layer, with margins,
// alignment, wrapping, a soft outline pass, an optional glow, colour escapes
// and a caret. Widgets set the fields and then repaint; the text colour is
// the layer's foreground colour. The element borrows the string it shows:
// the caller keeps it alive, and passes an empty text before freeing it.
#pragma once

#include <cstdint>

#include "gfx/paint.h"
#include "gui/object.h"
#include "gui/text/text_layout.h"
#include "platform/uefi/base.h"

enum class TextAlign : int32_t { kStart = 0, kCentre = 1, kEnd = 2 };

inline constexpr int32_t kDefaultElementFontSize = 18;
inline constexpr float kDefaultLineAddend = 4.0F;
inline constexpr int32_t kDefaultOutlineWidth = 4;
inline constexpr uint32_t kDefaultOutlineColor = 0xFF000000;

class CTextElement : public CObject {
 public:
  // Creates the layer under `parent`, owned by the element, and tells the
  // parent's layout. The creator drops one reference after storing it.
  explicit CTextElement(CLayer* parent);

  void Paint(gfx::Canvas& canvas) override;
  // Null is an empty text. Sizes the layer as its auto-size flags ask.
  void SetText(const CHAR16* text);
  const CHAR16* Text() const { return text_; }
  int32_t Length() const { return length_; }

  int32_t font_size = kDefaultElementFontSize;  // 0 or less: the kit's default
  int32_t margin_x = 0;
  int32_t margin_y = 0;
  uint8_t glow = 0;
  float glow_radius = 0;
  TextAlign vertical_alignment = TextAlign::kCentre;
  TextAlign horizontal_alignment = TextAlign::kStart;
  uint8_t multi_line = 1;
  uint8_t break_at_words = 1;
  float line_spacing_factor = 1.0F;
  float line_spacing_addend = kDefaultLineAddend;
  int32_t outline_width = kDefaultOutlineWidth;
  int32_t width_reduction = 0;
  int32_t left_offset = 0;
  uint32_t outline_color = kDefaultOutlineColor;
  const char* font_family = "Helvetica";
  const uint8_t* font_reference = nullptr;  // 16 bytes, borrowed; null: the default font
  uint8_t caret_shown = 0;
  uint16_t caret_index = 0;

  TextWrap WrapFromFlags() const;
  // The box of the last paint.
  const gfx::Rect& TextBox() const { return text_box_; }
  const TextLayoutState& Layout() const { return layout_; }

 private:
  void PreparePaint();
  gfx::Rect InnerBox(int32_t width, int32_t height) const;
  int32_t MeasuredWidth();
  int32_t MeasuredHeight(const gfx::Rect& box, TextWrap wrap);
  void FitLayer();
  void DrawOutlinePass(gfx::Canvas& canvas);
  void AlignBox(gfx::Rect& box, float measured_height) const;
  void AlignLine(gfx::Rect& box, float width, float shift);

  const CHAR16* text_ = nullptr;
  int32_t length_ = 0;
  gfx::Paint paint_;
  gfx::Rect text_box_;
  TextLayoutState layout_;
};

#include "gui/text/text_layout.h"

#include "gfx/canvas.h"
#include "gfx/typeface.h"
#include "gui/text/text_escape.h"
#include "gui/text/text_measure.h"

namespace {

constexpr char16_t kLineFeed = u'\n';

bool BreaksAtWords(TextWrap wrap) { return wrap == TextWrap::kSingleLineWords || wrap == TextWrap::kWords; }
bool SingleLine(TextWrap wrap) { return wrap == TextWrap::kSingleLineWords || wrap == TextWrap::kSingleLineChars; }

size_t NextLineLength(TextWrap wrap, std::u16string_view rest, const gfx::Paint& paint, float width) {
  return wrap == TextWrap::kChars || wrap == TextWrap::kSingleLineChars ? CountCharsToWidth(rest, paint, width)
                                                                        : BreakLineAtWord(rest, paint, width);
}

size_t CountLines(TextWrap wrap, std::u16string_view text, const gfx::Paint& paint, float width) {
  size_t lines = 0;
  for (size_t at = 0; at < text.size(); ++lines) at += NextLineLength(wrap, text.substr(at), paint, width);
  return lines == 0 ? 1 : lines;
}

size_t UnitsAt(std::u16string_view text, size_t at) {
  const char16_t unit = text[at];
  const bool pair =
      unit >= 0xD800 && unit < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] < 0xE000;
  return pair ? 2 : 1;
}

// Where a line's text ends for the caret: without the line feed that ends
// it, and without a last blank when more text follows.
size_t RecordedEnd(std::u16string_view text, size_t start, size_t end) {
  if (end > start && text[end - 1] == kLineFeed) return end - 1;
  if (end > start && end < text.size() && IsTextBlank(text[end - 1])) return end - 1;
  return end;
}

// Draws the plain text's characters one at a time while it walks the
// source beside them, taking each escape's colour as it passes.
class LinePainter {
 public:
  LinePainter(TextLayoutState& state, gfx::Canvas& canvas, const gfx::Paint& paint)
      : state_(state), canvas_(canvas), paint_(paint), source_(state.source, state.source_length) {}

  void DrawLine(size_t start, size_t end, float baseline, bool visible) {
    float x = state_.box.left;
    const std::u16string_view plain = state_.Plain();
    for (size_t at = start; at < end;) {
      TakeEscapes();
      const size_t units = UnitsAt(plain, at);
      std::u16string_view glyph = plain.substr(at, units);
      if (BreaksAtWords(state_.wrap) && (glyph[0] == u'\t' || glyph[0] == u'\r' || glyph[0] == kLineFeed)) {
        glyph = u" ";
      }
      if (visible) canvas_.DrawText(glyph, x, baseline, paint_);
      x += static_cast<float>(MeasureTextWidth(glyph, paint_));
      source_at_ += units;
      at += units;
    }
  }

 private:
  void TakeEscapes() {
    while (source_at_ < source_.size()) {
      const auto escape = MatchTextEscape(source_.substr(source_at_));
      if (!escape) return;
      if (escape->color) paint_.color = *escape->color;
      source_at_ += escape->length;
    }
  }

  TextLayoutState& state_;
  gfx::Canvas& canvas_;
  gfx::Paint paint_;
  std::u16string_view source_;
  size_t source_at_ = 0;
};

void DrawCaretLine(gfx::Canvas& canvas, const gfx::Paint& paint, float x, float baseline) {
  gfx::Paint line = paint;
  line.style = gfx::Paint::Style::kStroke;
  line.stroke_width = 0;
  line.antialias = false;
  line.blur.reset();
  canvas.DrawLine({x, baseline}, {x, baseline - static_cast<float>(kCaretHeight)}, line);
}

struct LineSpan {
  size_t start;
  size_t end;  // for the caret
  float baseline;
};

// The caret stands on the first line that reaches it; right after a line's
// closing blank or line feed it moves to the start of the next line.
bool DrawCaretOnLine(const TextLayoutState& state, gfx::Canvas& canvas, const gfx::Paint& paint, const LineSpan& line,
                     float line_height) {
  const size_t caret = state.caret_index;
  const std::u16string_view plain = state.Plain();
  if (caret == line.end + 1 && caret <= plain.size() && IsTextBlank(plain[caret - 1])) {
    DrawCaretLine(canvas, paint, state.box.left, line.baseline + line_height);
    return true;
  }
  if (line.end < caret) return false;
  const float x =
      state.box.left + static_cast<float>(MeasureTextWidth(plain.substr(line.start, caret - line.start), paint));
  DrawCaretLine(canvas, paint, x, line.baseline);
  return true;
}

void RecordLine(TextLayoutState& state, size_t index, const LineSpan& line) {
  if (index >= kRecordedLines) return;
  state.baselines[index] = static_cast<float>(static_cast<int32_t>(line.baseline));
  state.line_starts[index] = line.start;
  state.line_ends[index] = line.end;
  state.last_line = static_cast<uint16_t>(index);
}

float FirstBaseline(const TextLayoutState& state, const gfx::Paint& paint, float ascent) {
  const float height = state.box.Height();
  float total = LineHeight(state, paint);
  if (state.wrap == TextWrap::kWords && state.align != TextVerticalAlign::kTop) {
    total *= static_cast<float>(CountLines(state.wrap, state.Plain(), paint, state.box.Width()));
  }
  float offset = 0;
  if (state.align == TextVerticalAlign::kMiddle) offset = (height - total) * 0.5F;
  if (state.align == TextVerticalAlign::kBottom) offset = height - total;
  return state.box.top + offset - ascent;
}

}  // namespace

float LineHeight(const TextLayoutState& state, const gfx::Paint& paint) {
  return paint.text_size * state.spacing_factor + state.spacing_addend;
}

void SetLayoutText(TextLayoutState& state, const CHAR16* text, size_t length, const gfx::Paint* paint) {
  state.source = text;
  state.source_length = text != nullptr ? length : 0;
  state.paint = paint;
  state.plain = StripTextEscapes({text != nullptr ? text : u"", state.source_length}, state.plain_length);
  if (!state.plain) state.plain_length = 0;
}

float MeasureTextHeight(const TextLayoutState& state) {
  const float width = state.box.Width();
  if (width <= 0 || state.paint == nullptr) return 0;
  const size_t lines = CountLines(state.wrap, state.Plain(), *state.paint, width);
  return static_cast<float>(lines) * LineHeight(state, *state.paint);
}

void DrawTextLayout(TextLayoutState& state, gfx::Canvas& canvas, const gfx::Paint& paint) {
  const float width = state.box.Width();
  if (width <= 0 || state.plain_length == 0 || paint.typeface == nullptr) return;
  const auto metrics = paint.typeface->Metrics(paint.text_size);
  if (!metrics) return;
  const std::u16string_view plain = state.Plain();
  const float line_height = LineHeight(state, paint);
  const bool words = BreaksAtWords(state.wrap);
  LinePainter painter(state, canvas, paint);
  float baseline = FirstBaseline(state, paint, metrics->ascent);
  bool caret_pending = state.caret_shown;
  size_t line_index = 0;
  size_t start = 0;
  while (start < plain.size()) {
    const size_t end = start + NextLineLength(state.wrap, plain.substr(start), paint, width);
    const LineSpan line{start, RecordedEnd(plain, start, end), baseline};
    if (words) RecordLine(state, line_index, line);
    painter.DrawLine(start, end, baseline, baseline + metrics->descent + metrics->leading > 0);
    if (caret_pending && DrawCaretOnLine(state, canvas, paint, line, line_height)) caret_pending = false;
    start = end;
    ++line_index;
    if (SingleLine(state.wrap)) return;
    baseline += line_height;
    if (baseline + metrics->ascent >= state.box.bottom) return;
  }
  // A closing line feed opens an empty line on which a caret can stand.
  if (plain.back() != kLineFeed) return;
  const LineSpan empty{plain.size(), plain.size(), baseline};
  if (words) RecordLine(state, line_index, empty);
  if (caret_pending) static_cast<void>(DrawCaretOnLine(state, canvas, paint, empty, line_height));
}

void DrawCaretOnly(gfx::Canvas& canvas, const gfx::Paint& paint, float left, float top) {
  if (paint.typeface == nullptr) return;
  const auto metrics = paint.typeface->Metrics(paint.text_size);
  if (metrics) DrawCaretLine(canvas, paint, left, top - metrics->ascent);
}

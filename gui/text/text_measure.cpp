#include "gui/text/text_measure.h"

#include "gfx/paint.h"
#include "gfx/typeface.h"

namespace {

constexpr int64_t kFixedOne = 65536;
constexpr char16_t kLineFeed = u'\n';

// Walks a run one code point at a time and sums the widths as it goes.
class WidthWalker {
 public:
  WidthWalker(std::u16string_view run, const gfx::Paint& paint) : run_(run), paint_(paint) {}

  bool AtEnd() const { return at_ >= run_.size(); }
  size_t At() const { return at_; }
  char16_t Unit() const { return run_[at_]; }
  int64_t Sum() const { return sum_; }

  // Adds the width of the code point at the position and steps past it.
  void Step() {
    const size_t units = UnitsHere();
    if (paint_.typeface != nullptr) {
      gfx::CodePoints points(run_.substr(at_, units));
      if (const auto c = points.Next()) {
        if (const gfx::Glyph* glyph = paint_.typeface->GlyphFor(*c, paint_.text_size)) {
          sum_ += glyph->advance + gfx::DeltaAdjustment(previous_rsb_, glyph->lsb_delta);
          previous_rsb_ = glyph->rsb_delta;
        }
      }
    }
    at_ += units;
  }

 private:
  size_t UnitsHere() const {
    const char16_t unit = run_[at_];
    const bool pair =
        unit >= 0xD800 && unit < 0xDC00 && at_ + 1 < run_.size() && run_[at_ + 1] >= 0xDC00 && run_[at_ + 1] < 0xE000;
    return pair ? 2 : 1;
  }

  std::u16string_view run_;
  const gfx::Paint& paint_;
  size_t at_ = 0;
  int64_t sum_ = 0;
  int32_t previous_rsb_ = 0;
};

int64_t Limit(float width) { return static_cast<int64_t>(static_cast<double>(width) * kFixedOne); }

// The blanks after `from`, stopping after a line feed.
size_t SkipBlanks(std::u16string_view run, size_t from) {
  while (from < run.size() && IsTextBlank(run[from])) {
    if (run[from++] == kLineFeed) break;
  }
  return from;
}

}  // namespace

int32_t MeasureTextWidth(std::u16string_view run, const gfx::Paint& paint) {
  if (paint.typeface == nullptr) return 0;
  return static_cast<int32_t>(paint.typeface->MeasureText(run, paint.text_size) / kFixedOne);
}

size_t CountCharsToWidth(std::u16string_view run, const gfx::Paint& paint, float width) {
  const int64_t limit = Limit(width);
  WidthWalker walker(run, paint);
  while (!walker.AtEnd()) {
    walker.Step();
    if (walker.Sum() >= limit) break;
  }
  return walker.At();
}

size_t BreakLineAtWord(std::u16string_view run, const gfx::Paint& paint, float width) {
  const int64_t limit = Limit(width);
  WidthWalker walker(run, paint);
  size_t word_start = 0;
  bool after_blank = false;
  while (!walker.AtEnd()) {
    const size_t at = walker.At();
    const char16_t c = walker.Unit();
    const bool blank = IsTextBlank(c);
    if (!blank && after_blank) word_start = at;
    after_blank = blank;
    walker.Step();
    if (c == kLineFeed) return walker.At();
    if (walker.Sum() <= limit) continue;
    if (blank) return SkipBlanks(run, at);
    if (word_start > 0) return word_start;
    if (at == 0) return walker.At();
    return at;
  }
  return walker.At();
}

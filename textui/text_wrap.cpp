// Word wrapping with carried colours, and colour sequences taken out.
#include <algorithm>

#include "engine/memory.h"
#include "engine/text_codes.h"
#include "textui/screen.h"
#include "textui/text_draw.h"
#include "textui/text_measure.h"

namespace {

constexpr CHAR16 kLineFeed = u'\n';
constexpr CHAR16 kCarriageReturn = u'\r';

// A sequence too long for the carry is not carried.
void CarryLastEscape(TextView line, CHAR16 (&carry)[kColorCarryChars]) {
  for (UINTN i = line.size(); i-- > 0;) {
    const UINTN escape = EscapeLength(line.substr(i));
    if (escape <= 2) continue;
    if (escape < kColorCarryChars) {
      std::ranges::fill(carry, u'\0');
      std::ranges::copy(line.substr(i, escape), carry);
    }
    return;
  }
}

// Writes the wrapped lines, or only counts their characters when it has no
// buffer: the first pass sizes the result from what the second writes.
class WrapSink {
 public:
  explicit WrapSink(CHAR16* out) : out_(out) {}

  void EmitLine(TextView line) {
    if (carry_[0] != u'\0' && EscapeLength(line) == 0) Put(TextView(carry_));
    Put(line);
    Put(TextView(&kLineFeed, 1));
    CarryLastEscape(line, carry_);
    ++lines_;
  }
  UINTN Length() const { return length_; }
  UINTN Lines() const { return lines_; }

 private:
  void Put(TextView text) {
    if (out_ != nullptr) std::ranges::copy(text, out_ + length_);
    length_ += text.size();
  }
  CHAR16* out_;
  UINTN length_ = 0;
  UINTN lines_ = 0;
  CHAR16 carry_[kColorCarryChars] = {};
};

// Breaks at the last blank among the characters that fit, else after them.
void WrapLine(TextView line, UINTN width, WrapSink& sink) {
  while (TextCellWidth(line) > width) {
    const UINTN fit = std::clamp<UINTN>(FittingChars(line, width), 1, line.size());
    UINTN blank = fit - 1;
    while (blank >= 1 && line[blank] != kBlank) --blank;
    if (blank >= 1) {
      sink.EmitLine(line.substr(0, blank));
      line.remove_prefix(blank + 1);
    } else {
      sink.EmitLine(line.substr(0, fit));
      line.remove_prefix(fit);
    }
  }
  sink.EmitLine(line);
}

void WrapLines(TextView text, UINTN width, WrapSink& sink) {
  while (!text.empty()) {
    const UINTN end = std::min(text.find(kLineFeed), text.size());
    WrapLine(text.substr(0, end), width, sink);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

// CR LF and a lone CR become LF.
CHAR16* NormaliseLineEnds(const CHAR16* text) {
  CHAR16* copy = DuplicateString(text);
  if (copy == nullptr) return nullptr;
  UINTN to = 0;
  for (UINTN from = 0; copy[from] != u'\0'; ++from) {
    if (copy[from] == kCarriageReturn && copy[from + 1] == kLineFeed) continue;
    copy[to++] = copy[from] == kCarriageReturn ? kLineFeed : copy[from];
  }
  copy[to] = u'\0';
  return copy;
}

bool StartsWrittenEscape(const CHAR16* text) {
  return text[0] == u'\\' && text[1] == u'x' && text[2] == u'1' && text[3] == u'b' && text[4] == u'[';
}

}  // namespace

CHAR16* WrapTextToWidth(const CHAR16* text, UINTN width, UINTN* lineCount) {
  if (text == nullptr) return nullptr;
  CHAR16* copy = NormaliseLineEnds(text);
  if (copy == nullptr) return nullptr;
  WrapSink measure(nullptr);
  WrapLines(TextView(copy), width, measure);
  auto* result = static_cast<CHAR16*>(EngineAllocateZeroPool((measure.Length() + 1) * sizeof(CHAR16)));
  if (result != nullptr) {
    WrapSink sink(result);
    WrapLines(TextView(copy), width, sink);
    if (lineCount != nullptr) *lineCount = sink.Lines();
  }
  IgnoreStatus(FreePoolAndClear(&copy));
  return result;
}

void DrawWrappedText(UINT32 column, UINT32 row, UINTN width, UINTN maxLines, const CHAR16* text, UINT8 attribute) {
  UINTN lines = 0;
  CHAR16* wrapped = WrapTextToWidth(text, width, &lines);
  if (wrapped == nullptr) return;
  // Each line is cut out in place; the wrapped copy is ours.
  CHAR16* line = wrapped;
  for (UINTN i = 0; i < std::min(lines, maxLines) && *line != u'\0'; ++i) {
    CHAR16* end = line;
    while (*end != u'\0' && *end != kLineFeed && *end != kCarriageReturn) ++end;
    const CHAR16 stop = *end;
    *end = u'\0';
    DrawStringAt(column, static_cast<UINT32>(row + i), line, attribute);
    if (stop == u'\0') break;
    line = end + 1;
  }
  IgnoreStatus(FreePoolAndClear(&wrapped));
}

void CopyLastColorEscape(const CHAR16* line, CHAR16 (&carry)[kColorCarryChars]) {
  if (line != nullptr) CarryLastEscape(TextView(line), carry);
}

CHAR16* StripColorEscapes(const CHAR16* text) {
  if (text == nullptr) return nullptr;
  auto* result = static_cast<CHAR16*>(EngineAllocateZeroPool((StringLength(text) + 1) * sizeof(CHAR16)));
  if (result == nullptr) return nullptr;
  UINTN to = 0;
  for (const CHAR16* from = text; *from != u'\0';) {
    if ((from[0] == kEscape && from[1] == u'[') || StartsWrittenEscape(from)) {
      // Through the closing "m"; an unclosed sequence ends at the text's end.
      while (*from != u'\0' && *from != u'm') ++from;
      if (*from == u'm') ++from;
      continue;
    }
    result[to++] = *from++;
  }
  return result;
}

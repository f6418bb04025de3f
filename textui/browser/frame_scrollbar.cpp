// The main frame's scroll bar: arrows at both ends and a thumb whose place
// and length follow the rows above, in and below the window.
#include "textui/browser/browser_controls.h"
#include "textui/text_draw.h"

namespace {

constexpr UINT8 kBarAttribute = 0x71;
constexpr CHAR16 kUpArrow[] = u"\u25B2";
constexpr CHAR16 kDownArrow[] = u"\u25BC";
constexpr CHAR16 kThumb[] = u"\u2588";
constexpr CHAR16 kTrack[] = u"\u2591";
constexpr CHAR16 kBlankCell[] = u" ";

struct ShownRows {
  UINT32 total;   // S: every shown control
  UINT32 above;   // U: before the first visible
  UINT32 before;  // V: before the last visible
};

ShownRows CountShownRows(const FrameObject& frame) {
  ShownRows rows{};
  for (UINT32 i = 0; i < frame.ControlCount; ++i) {
    const BaseControl& control = *frame.Controls[i];
    if (!IsControlShown(control)) continue;
    const UINT32 height = control.Height == 0 ? 1 : control.Height;
    rows.total += height;
    if (i < frame.FirstVisible) rows.above += height;
    if (i < frame.LastVisible) rows.before += height;
  }
  return rows;
}

bool LastVisibleIsLastShown(const FrameObject& frame) {
  for (UINT32 i = frame.LastVisible + 1; i < frame.ControlCount; ++i) {
    if (IsControlShown(*frame.Controls[i])) return false;
  }
  return true;
}

struct Thumb {
  UINT32 top;
  UINT32 end;
  UINT32 length;
  bool extra;
};

Thumb PlaceThumb(const FrameObject& frame, const ShownRows& rows) {
  const UINT32 h = frame.Layout.Height;
  const UINT32 t = frame.Layout.Top;
  const UINT32 f = h - 1;
  const bool exactFit = rows.total == h;
  const UINT32 s = exactFit ? h + 1 : rows.total;
  Thumb thumb{};
  if (s > 0) {
    thumb.top = t + f * rows.above / s;
    thumb.end = t + f * rows.before / s;
    thumb.length = f * (h - 2) / s;
    thumb.extra = ((f * (h - 2)) % s) * (h - 2) > (h - 2) / 2;
  }
  if ((frame.LastVisible + 1 < frame.ControlCount && thumb.top > h - 2) || LastVisibleIsLastShown(frame) ||
      (frame.FirstVisible > 0 && thumb.top == t)) {
    if (exactFit && t + rows.above < h - 2) {
      thumb.top = t + rows.above;
      thumb.end = thumb.length + t + rows.above + 1;
    }
  }
  if (thumb.end < thumb.top + 2 || thumb.length == 0) thumb.length = 1;
  if (thumb.end - thumb.top - 1 != thumb.length) {
    if (thumb.length + thumb.top + 1 > t + h - 2) thumb.top = t + h - thumb.length - 3;
    thumb.end = thumb.length + thumb.top + 1;
  }
  return thumb;
}

}  // namespace

void DrawFrameScrollBar(FrameObject& frame) {
  if (frame.BlankLine == nullptr) return;
  const UINT32 h = frame.Layout.Height;
  const UINT32 t = frame.Layout.Top;
  const UINT32 column = frame.Layout.Left + frame.Layout.Width;
  const ShownRows rows = CountShownRows(frame);
  if (frame.ScrollBarShown != 0 && rows.total <= h - 1) {
    frame.ScrollBarShown = 0;
    for (UINT32 k = 1; k < h; ++k) DrawStringAt(column, t + k - 1, kBlankCell, frame.Layout.Background);
  } else if (frame.ControlCount > 1 && frame.ScrollBarShown == 0 && rows.total >= h) {
    frame.ScrollBarShown = 1;
  }
  if (frame.ScrollBarShown == 0) return;
  const Thumb thumb = PlaceThumb(frame, rows);
  UINT32 cells = thumb.length + (thumb.extra ? 1 : 0);
  for (UINT32 k = 1; k < h; ++k) {
    const UINT32 row = t + k - 1;
    const CHAR16* glyph = kTrack;
    if (k == 1) {
      glyph = kUpArrow;
    } else if (k == h - 1) {
      glyph = kDownArrow;
    } else if (row > thumb.top && row < thumb.end && cells > 0) {
      glyph = kThumb;
      --cells;
    }
    DrawStringAt(column, row, glyph, kBarAttribute);
  }
}

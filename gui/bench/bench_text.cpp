// The text figures: a screen of cached text, and the layout of a long list
// against a short one.
#include "gui/bench/bench_rows.h"
#include "gui/bench/bench_timing.h"
#include "gui/compositor.h"
#include "gui/containers/vertical_list.h"
#include "gui/layer.h"
#include "gui/text/text_element.h"

namespace {

constexpr uint32_t kGround = 0xFF16181A;
// Two columns of rows cover the screen's width.
constexpr int32_t kColumns = 2;
constexpr int32_t kMargin = 8;

void InvalidateChildren(CCompositor& compositor, CLayer* parent) {
  for (CLayer* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    InvalidateLayer(compositor, child);
  }
}

}  // namespace

uint64_t CachedTextTicks(CCompositor& compositor, CLayer* desktop, const gfx::Bitmap& frame) {
  auto* page = new CLayer(desktop);
  page->SetWidth(desktop->GetWidth());
  page->SetHeight(desktop->GetHeight());
  page->SetBackgroundColor(kGround);
  const int32_t column_width = desktop->GetWidth() / kColumns;
  int32_t index = 0;
  for (int32_t y = 0; y + kBenchRowHeight <= desktop->GetHeight(); y += kBenchRowHeight) {
    for (int32_t column = 0; column < kColumns; ++column) {
      static_cast<void>(AddBenchTextRow(page, index++, column * column_width + kMargin, y));
    }
  }
  PaintAndFlush(compositor, frame);  // lays the text out and fills the glyph cache
  const uint64_t ticks = MedianTicks([&] {
    InvalidateChildren(compositor, page);
    PaintAndFlush(compositor, frame);
  });
  desktop->RemoveChild(page);
  PaintAndFlush(compositor, frame);
  return ticks;
}

uint64_t LayoutTicks(CLayer* desktop, int32_t rows) {
  auto* list = new CVerticalListContainer(desktop);
  list->Release();  // its layer keeps it
  CLayer* layer = list->GetLayer();
  layer->SetWidth(desktop->GetWidth());
  layer->SetHeight(desktop->GetHeight());
  for (int32_t i = 0; i < rows; ++i) static_cast<void>(AddBenchTextRow(list->GetChildLayer(), i, 0, 0));
  const uint64_t ticks = MedianTicks([&] { list->GetChildLayer()->Relayout(); });
  desktop->RemoveChild(layer);
  return ticks;
}

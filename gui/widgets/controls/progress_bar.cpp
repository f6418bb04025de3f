#include "gui/widgets/controls/progress_bar.h"

#include <algorithm>
#include <cstring>

#include "gui/layer.h"

namespace {

constexpr uint32_t kFrameColor = 0xFFFFFFFF;
constexpr uint32_t kBarColor = 0xFFF08040;
constexpr uint64_t kWholePercent = 100;
constexpr UINTN kDefaultTotal = 100;
// The bar sits one pixel inside the frame.
constexpr int32_t kInset = 1;

}  // namespace

CProgressBar::CProgressBar(CLayer* parent) : CWidget(parent), bar_(new CLayer(GetContentLayer())) {
  GetLayer()->SetBackgroundColor(kFrameColor);
  bar_->SetX(kInset);
  bar_->SetY(kInset);
  bar_->SetWidth(2 * kInset);
  bar_->SetVisible(true);
}

void CProgressBar::ApplyProperties(const StylePropertyList* list) {
  CWidget::ApplyProperties(list);
  const uint32_t ground = background_colors[static_cast<size_t>(StateSlot::kNormal)];
  if (ground != 0) bar_->SetBackgroundColor(ground);
}

// Done beyond the total fills the bar and no more; the product is taken in
// 64 bits so that large amounts do not wrap.
void CProgressBar::SetValue(PoolPtr<uint8_t> value, UINTN total) {
  const bool given = value.Get() != nullptr;
  uint32_t done = 0;
  if (given) std::memcpy(&done, value.Get(), sizeof(done));
  CWidget::SetValue(std::move(value), 0);
  if (!given) return;
  if (total == 0) total = kDefaultTotal;
  bar_->SetVisible(true);
  const uint64_t percent = std::min<uint64_t>(uint64_t{done} * kWholePercent / total, kWholePercent);
  const int64_t room = std::max(GetLayer()->GetWidth() - 2 * kInset, 0);
  bar_->SetWidth(static_cast<int32_t>(room * static_cast<int64_t>(percent) / static_cast<int64_t>(kWholePercent)));
  bar_->SetBackgroundColor(kBarColor);
}

void CProgressBar::SetState(WidgetState state) {
  CWidget::SetState(state);
  const uint32_t disabled = background_colors[static_cast<size_t>(StateSlot::kDisabled)];
  if (state == WidgetState::kDisabled && disabled != 0) bar_->SetBackgroundColor(disabled);
}

void CProgressBar::OnWidthChanged() {
  CWidgetBase::OnWidthChanged();
  bar_->SetWidth(GetContentLayer()->GetWidth() - kInset);
}

void CProgressBar::OnHeightChanged() {
  CWidgetBase::OnHeightChanged();
  bar_->SetHeight(GetContentLayer()->GetHeight() - 2 * kInset);
}

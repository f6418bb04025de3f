#include "gui/containers/scroll_view.h"

#include "gfx/canvas.h"
#include "gui/layer.h"
#include "gui/layer_watcher.h"
#include "gui/widgets/widget.h"

namespace {

constexpr int32_t kZeroViewThumb = 10;
constexpr uint64_t kViewWatchMask = static_cast<uint64_t>(LayerChange::kY);
constexpr uint64_t kContentWatchMask =
    static_cast<uint64_t>(LayerChange::kWidth) | static_cast<uint64_t>(LayerChange::kHeight);

// Repaints the view when its content moves, so that the thumb follows.
class CScrollRepaintWatcher final : public CLayerWatcher {
 public:
  explicit CScrollRepaintWatcher(CScrollView* view) : view_(view) {}
  void OnDeferredUpdate() override {
    if (CLayer* layer = view_->GetLayer()) layer->Invalidate();
  }

 private:
  CScrollView* view_;
};

// Keeps the scroll bounds in step with the content's size.
class CScrollContentWatcher final : public CLayerWatcher {
 public:
  explicit CScrollContentWatcher(CScrollView* view) : view_(view) {}
  void OnDeferredUpdate() override { view_->UpdateBounds(); }

 private:
  CScrollView* view_;
};

template <typename Watcher>
void Watch(CLayer* layer, uint64_t mask, CScrollView* view) {
  auto* watcher = new Watcher(view);
  static_cast<void>(layer->AddEffect(watcher, mask));
  watcher->Release();
}

constexpr bool IsRelayed(uint32_t code) {
  switch (static_cast<WidgetMessage>(code)) {
    case WidgetMessage::kRelayout:
    case WidgetMessage::kLeft:
    case WidgetMessage::kRight:
    case WidgetMessage::kUp:
    case WidgetMessage::kDown:
    case WidgetMessage::kRevealFocus:
    case WidgetMessage::kTab:
    case WidgetMessage::kPageUp:
    case WidgetMessage::kPageDown:
    case WidgetMessage::kHome:
    case WidgetMessage::kEnd:
    case WidgetMessage::kChildFocusIn:
    case WidgetMessage::kChildFocusOut:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<ScrollThumb> ComputeScrollThumb(int32_t view, int32_t content, int32_t content_y) {
  if (view >= content || content <= 0) return std::nullopt;
  int64_t length = view - static_cast<int64_t>(content - view) * view / content;
  if (view == 0) length = kZeroViewThumb;
  int64_t top = -(static_cast<int64_t>(view) * content_y / content);
  if (top + length > view) top = view - length;
  return ScrollThumb{static_cast<int32_t>(top), static_cast<int32_t>(length)};
}

CScrollView::CScrollView(CLayer* parent, ScrollAxisMode mode)
    : fling(mode == ScrollAxisMode::kHorizontal ? TrackAxis::kX : TrackAxis::kY), mode_(mode) {
  auto* layer = new CLayer(parent);
  layer->SetOwner(this);
  if (parent != nullptr) parent->NotifyChildAdded(layer);
  layer->clip_children = true;
  layer->accepts_pointer = true;
  layer->needs_repaint = true;
  Watch<CScrollRepaintWatcher>(layer, kViewWatchMask, this);
}

void CScrollView::AttachContent(CLayer* content) {
  if (content_ != nullptr || content == nullptr) return;
  content_ = content;
  fling.SetTarget(content);
  UpdateBounds();
  Watch<CScrollContentWatcher>(content, kContentWatchMask, this);
}

void CScrollView::UpdateXBounds() {
  if (content_ == nullptr) return;
  const int32_t minimum = GetLayer()->GetWidth() - content_->GetWidth();
  fling.drag.state.min_x = fling.glide_min_x = minimum;
  fling.drag.state.max_x = fling.glide_max_x = 0;
}

void CScrollView::UpdateYBounds() {
  if (content_ == nullptr) return;
  const int32_t minimum = GetLayer()->GetHeight() - content_->GetHeight();
  fling.drag.state.min_y = fling.glide_min_y = minimum;
  fling.drag.state.max_y = fling.glide_max_y = 0;
}

void CScrollView::UpdateBounds() {
  UpdateXBounds();
  UpdateYBounds();
}

std::optional<ScrollThumb> CScrollView::Thumb() {
  if (mode_ != ScrollAxisMode::kVertical || content_ == nullptr) return std::nullopt;
  return ComputeScrollThumb(GetLayer()->GetHeight(), content_->GetHeight(), content_->GetY());
}

void CScrollView::Paint(gfx::Canvas& canvas) {
  const auto thumb = Thumb();
  if (!thumb) return;
  const auto right = static_cast<float>(GetLayer()->GetWidth() - kThumbInset + kThumbWidth);
  gfx::Paint paint;
  paint.color = kThumbColor;
  canvas.DrawRect(
      {right - kThumbWidth, static_cast<float>(thumb->top), right, static_cast<float>(thumb->top + thumb->length)},
      paint);
}

bool CScrollView::GrabsThumb(int32_t x, int32_t y) {
  const auto thumb = Thumb();
  if (!thumb) return false;
  const int32_t width = GetLayer()->GetWidth();
  return width - kThumbInset < x && x <= width - kThumbInset + kThumbWidth && thumb->top < y &&
         y <= thumb->top + thumb->length;
}

// The press may have bubbled up from a row: its coordinates are the row's.
void CScrollView::OnPointerDown(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  const CLayer* layer = GetLayer();
  if (hit != nullptr) {
    x += hit->GetScreenX() - layer->GetScreenX();
    y += hit->GetScreenY() - layer->GetScreenY();
  }
  fling.drag.state.thumb_drag = GrabsThumb(x, y) ? 1 : 0;
  fling.BeginTracking();
}

void CScrollView::OnPointerUp(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  fling.EndTracking();
  CObject::OnPointerUp(x, y, buttons, hit);
}

void CScrollView::OnMessage(uint32_t code) {
  if (IsRelayed(code)) GetLayer()->PostMessageUp(code);
}

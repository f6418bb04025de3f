/*
 * Wraps a frame around the rectangle that the driver reports and shows the driver's pixels in it.
 * Update goes from driver to view: it reads origin and size, places the view and hands the pixels
 * to ShowPicture. A drag goes the other way: hover and leave track whether the pointer is on the
 * frame, OnPointerDown turns that into permission to drag, and OnPointerUp moves the view back on
 * screen before it reports the new origin.
 */
#include "gui/widgets/controls/driver_screen_view.h"

#include "gui/compositor.h"
#include "gui/layer.h"
#include "gui/widgets/controls/pointer_overlay.h"

namespace {

constexpr uint32_t kFrameColor = 0xFFF08040;
constexpr uint32_t kPictureGround = 0xFFEFEFEF;
// The picture sits this far inside the frame's left, right and bottom edges.
constexpr int32_t kFrameEdge = 2;
// The title bar above the picture is a fifth of the picture's height.
constexpr int32_t kTitleShare = 5;

template <auto Setter, auto Getter>
void SetIfDifferent(CLayer* layer, int32_t value) {
  if ((layer->*Getter)() != value) (layer->*Setter)(value);
}

}  // namespace

CDriverScreenView::CDriverScreenView(CLayer* parent, OVERLAY_DRIVER_PROTOCOL* driver)
    : CWidget(parent), driver_(driver), picture_(new CLayer(GetContentLayer())) {
  CLayer* own = GetLayer();
  own->SetBackgroundColor(kFrameColor);
  own->focusable = true;
  own->accepts_pointer = true;
  drag_enabled = 0;
  picture_->SetBackgroundColor(kPictureGround);
  picture_->focusable = true;
  picture_->accepts_pointer = true;
  picture_->needs_repaint = true;
}

CDriverScreenView::~CDriverScreenView() { ForgetDriverScreenView(this); }

void CDriverScreenView::OnPointerDown(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  // Set ahead of the base handler, which thus runs with the new permission; a press on the picture
  // gets none.
  drag_enabled = over_frame_ ? 1 : 0;
  CWidgetBase::OnPointerDown(x, y, buttons, hit);
  pressed_ = true;
}

void CDriverScreenView::OnPointerUp(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  CWidgetBase::OnPointerUp(x, y, buttons, hit);
  pressed_ = false;
  PlaceOnScreen();
  const CLayer* content = GetContentLayer();
  if (driver_ != nullptr) {
    // Sent after PlaceOnScreen, so the driver gets the final place. The driver's calls take Y
    // before X, here and in Update.
    IgnoreStatus(
        driver_->MoveArea(driver_, 0, content->GetScreenY() + title_height_, content->GetScreenX() + kFrameEdge));
  }
  over_frame_ = false;
  drag_enabled = 0;
}

void CDriverScreenView::OnPointerHover(int32_t, int32_t, int32_t, CLayer* hit) { over_frame_ = hit == GetLayer(); }

// The reverse of the hover test: a leave whose hit is the view's own layer clears the flag, and
// one with another hit, such as the picture, sets it.
void CDriverScreenView::OnPointerLeave(int32_t, int32_t, int32_t, CLayer* hit) { over_frame_ = hit != GetLayer(); }

void CDriverScreenView::OnXChanged() { picture_->SetX(GetContentLayer()->GetX() + kFrameEdge); }

void CDriverScreenView::OnYChanged() { picture_->SetY(GetContentLayer()->GetY() + title_height_); }

void CDriverScreenView::OnWidthChanged() {
  CLayer* content = GetContentLayer();
  content->SetWidth(GetLayer()->GetWidth() - 2 * content_offset_x);
  picture_->SetWidth(content->GetWidth() - 2 * kFrameEdge);
}

void CDriverScreenView::OnHeightChanged() {
  CLayer* content = GetContentLayer();
  content->SetHeight(GetLayer()->GetHeight() - 2 * content_offset_y);
  picture_->SetHeight(content->GetHeight() - title_height_ - kFrameEdge);
}

// The view hangs under the desktop, so its position is its screen position.
void CDriverScreenView::PlaceOnScreen() {
  const CLayer* desktop = GetCompositor().root_layer;
  if (desktop == nullptr) return;
  CLayer* own = GetLayer();
  int32_t x = own->GetScreenX();
  int32_t y = own->GetScreenY();
  if (x < 0) x = 0;
  // On a desktop 1024 wide, a view of 312 dropped at 900 goes back to 712. The right edge is
  // tested last, so a view wider than the desktop ends with a negative X.
  if (x + own->GetWidth() > desktop->GetWidth()) x = desktop->GetWidth() - own->GetWidth();
  if (y < 0) y = 0;
  if (y + own->GetHeight() > desktop->GetHeight()) y = desktop->GetHeight() - own->GetHeight();
  own->SetX(x);
  own->SetY(y);
}

void CDriverScreenView::Update(bool capture, const void* pixels, UINTN size) {
  INT32 x = 0;
  INT32 y = 0;
  INT32 width = 0;
  INT32 height = 0;
  if (driver_ != nullptr) {
    IgnoreStatus(driver_->GetPictureOrigin(driver_, 0, &y, &x));
    IgnoreStatus(driver_->GetAreaSize(driver_, &width, &height));
    // A height of 0 keeps the earlier title height. The value must be settled before the position
    // and size below use it.
    if (height != 0) title_height_ = height / kTitleShare;
  }
  CLayer* own = GetLayer();
  // The size handlers undo these sums. With content offsets of 4, a picture of 300 x 200 at (100,
  // 90) has a title of 40, so the view is 312 x 250 at (94, 46); the content is then 304 x 242 and
  // the picture layer 300 x 200 again.
  SetIfDifferent<&CLayer::SetX, &CLayer::GetX>(own, x - content_offset_x - kFrameEdge);
  SetIfDifferent<&CLayer::SetY, &CLayer::GetY>(own, y - content_offset_y - title_height_);
  SetIfDifferent<&CLayer::SetWidth, &CLayer::GetWidth>(own, width + 2 * content_offset_x + 2 * kFrameEdge);
  SetIfDifferent<&CLayer::SetHeight, &CLayer::GetHeight>(own,
                                                         title_height_ + 2 * content_offset_y + height + kFrameEdge);
  // The title height may have changed under an unchanged size.
  OnYChanged();
  OnHeightChanged();
  ShowPicture(capture, pixels, size);
}

void CDriverScreenView::ShowPicture(bool capture, const void* pixels, UINTN size) {
  PoolPtr<uint32_t> captured;
  if (capture && driver_ != nullptr) {
    const auto count = static_cast<UINTN>(picture_->GetWidth()) * static_cast<UINTN>(picture_->GetHeight());
    captured = AllocateZeroed<uint32_t>(count);
    if (captured.Get() == nullptr) return;  // the picture stays as it was
    void* filled = captured.Get();
    IgnoreStatus(driver_->FetchPicture(driver_, &filled));
    // Read back from filled, as the driver gets its address and may put another buffer there.
    pixels = filled;
    size = count * sizeof(uint32_t);
  }
  if (pixels == nullptr) return;
  picture_->SetImageVisible(true);
  picture_->SetImageFromMemory(pixels, size, OVERLAY_DRIVER_PROTOCOL_GUID);
}

#include "gui/widgets/controls/busy_spinner.h"

#include "gfx/canvas.h"
#include "gui/files/image_cache.h"
#include "gui/layer.h"

namespace {

// The spinner's own animation, told apart from the widget's scrolling.
constexpr uint32_t kFrameClient = 1;
constexpr uint32_t kDefaultPeriodMs = 50;
constexpr uint32_t kFastPeriodMs = 33;
constexpr uint32_t kSlowPeriodMs = 500;
constexpr uint32_t kMediumPeriodMs = 62;
constexpr uint16_t kAngleStep = 24;
constexpr uint16_t kFullTurn = 360;
// Frame f of a set is its first picture minus f.
constexpr uint16_t kSixFramesFirst = 1844;
constexpr uint16_t kTenFramesFirst = 1854;
constexpr int32_t kSixFrames = 6;
constexpr int32_t kTenFrames = 10;

}  // namespace

CBusySpinner::CBusySpinner(CLayer* parent) : CWidget(parent) {
  animation.duration_ms = kDefaultPeriodMs;
  animation.auto_reverse = 1;  // restarted and reported at every period's end
  animation.easing = EaseLinear;
  animation.client = this;
  animation.client_id = kFrameClient;
}

CBusySpinner::~CBusySpinner() { ReleaseAnimationSlot(animation); }

void CBusySpinner::SetMode(uint8_t mode) {
  switch (mode) {
    case 0:
    case 1:
      frame_set = mode == 0 ? SpinnerFrameSet::kSix : SpinnerFrameSet::kTen;
      animation.duration_ms = kFastPeriodMs;
      break;
    case 2:
    case 3:
      animation.duration_ms = kFastPeriodMs;
      break;
    case 4:
      animation.duration_ms = kSlowPeriodMs;
      break;
    case 5:
      animation.duration_ms = kMediumPeriodMs;
      break;
    default:
      break;
  }
}

// Stopping keeps the frame, so a restart goes on from it.
void CBusySpinner::SetRunning(bool run) {
  ticks = 0;
  if (run) {
    StartAnimation(animation);
    running_ = true;
  } else {
    angle = 0;
    running_ = false;
    animation.running = 0;
  }
  GetLayer()->Invalidate();
}

void CBusySpinner::OnAnimationEnd(uint32_t client_id) {
  if (client_id != kFrameClient) return;
  ++ticks;
  angle = static_cast<uint16_t>((angle + kAngleStep) % kFullTurn);
  frame = (frame + 1) % (frame_set == SpinnerFrameSet::kTen ? kTenFrames : kSixFrames);
  GetLayer()->Invalidate();
}

void CBusySpinner::OnAnimationProgress(uint32_t client_id, double eased) {
  if (client_id != kFrameClient) CWidget::OnAnimationProgress(client_id, eased);
}

uint16_t CBusySpinner::ImageId() const {
  if (still_image != 0) return still_image;
  const uint16_t first = frame_set == SpinnerFrameSet::kTen ? kTenFramesFirst : kSixFramesFirst;
  return static_cast<uint16_t>(first - frame);
}

void CBusySpinner::Paint(gfx::Canvas& canvas) {
  CWidgetBase::Paint(canvas);
  const CLayer* layer = GetLayer();
  const gfx::Bitmap* picture =
      LoadImageByIdCached(GetPlaceholderImage(), images[static_cast<size_t>(StateSlot::kNormal)].pack, ImageId());
  if (picture == nullptr) return;
  gfx::Paint paint;
  paint.antialias = true;
  canvas.DrawBitmapRect(*picture, nullptr,
                        gfx::Rect{0, 0, static_cast<float>(layer->GetWidth()), static_cast<float>(layer->GetHeight())},
                        &paint);
}

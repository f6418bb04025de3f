// A looping frame animation from numbered pictures of an image package:
// an endlessly restarting animation ends every period, and each end shows
// the next frame. The page that owns it picks the frame set and speed,
// starts and stops it, and may show a still picture instead.
#pragma once

#include "gui/widgets/widget.h"

enum class SpinnerFrameSet : int32_t { kSix = 0, kTen = 1 };

class CBusySpinner final : public CWidget {
 public:
  explicit CBusySpinner(CLayer* parent);
  ~CBusySpinner() override;

  void Paint(gfx::Canvas& canvas) override;
  void OnAnimationEnd(uint32_t client_id) override;
  void OnAnimationProgress(uint32_t client_id, double eased) override;
  CLayer* GetChildLayer() override { return GetLayer(); }

  // 0 and 1 choose the six or ten frames at 33 ms a frame; 2 and 3 keep the
  // set at 33 ms; 4 is 500 ms, 5 is 62 ms; other modes change nothing.
  void SetMode(uint8_t mode);
  void SetRunning(bool run);
  // The picture of the frame shown now.
  uint16_t ImageId() const;

  uint16_t still_image = 0;  // shown instead of the frames when not 0
  uint16_t angle = 0;
  uint64_t ticks = 0;
  int32_t frame = 0;
  SpinnerFrameSet frame_set = SpinnerFrameSet::kSix;
  CAnimation animation;

 private:
  bool running_ = false;
};

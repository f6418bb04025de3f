// A picture button of two layers whose pictures all come from the normal
// image pack: the main layer shows the look of the state, and with the
// alternate set a focused button also shows the focused picture above it.
// It takes the pointer as the picture button does.
#pragma once

#include "gui/widgets/controls/image_button.h"
#include "gui/widgets/controls/state_images.h"

class CWidgetAction;

// Which pack images the two layers show; no choice leaves a layer alone.
struct StateButtonLook {
  std::optional<uint16_t> main;
  std::optional<uint16_t> overlay;  // otherwise the overlay is hidden
};

class CImageStateButton final : public CImageButton {
 public:
  explicit CImageStateButton(CLayer* parent);
  ~CImageStateButton() override;

  void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  bool OnKey(uint32_t action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void Activate() override;
  void UpdateStateColors() override;

  // The look that the state, flags and alternate call for; nothing when
  // the pictures are to stay as they are.
  std::optional<StateButtonLook> ChooseLook();

  uint8_t alternate = 0;  // set by the page: the second picture set

 private:
  CWidgetAction* action_;
};

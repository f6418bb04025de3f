// The window of the board's input panel: a framed panel whose picture layer
// shows what the panel's driver draws. Dragged by its frame, it is kept on
// screen and tells the driver where its picture went; a press on the
// picture belongs to the driver. The pointer overlay creates the one view.
#pragma once

#include "gui/widgets/widget.h"
#include "platform/board/overlay_driver.h"

class CDriverScreenView final : public CWidget {
 public:
  CDriverScreenView(CLayer* parent, OVERLAY_DRIVER_PROTOCOL* driver);
  ~CDriverScreenView() override;

  void OnPointerDown(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerUp(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) override;
  void OnXChanged() override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  CLayer* GetChildLayer() override { return picture_; }

  // Places and sizes the view around the driver's picture and shows
  // `pixels` (`size` bytes), or with `capture` the picture that the driver
  // hands over now.
  void Update(bool capture, const void* pixels, UINTN size);

  bool Dragged() const { return drag_enabled != 0; }
  CLayer* Picture() const { return picture_; }
  int32_t TitleHeight() const { return title_height_; }
  bool Pressed() const { return pressed_; }

 private:
  void PlaceOnScreen();
  void ShowPicture(bool capture, const void* pixels, UINTN size);

  OVERLAY_DRIVER_PROTOCOL* driver_;
  CLayer* picture_;
  int32_t title_height_ = 15;
  bool pressed_ = false;
  bool over_frame_ = false;
};

// A picture button with a one-line white label on its picture, placed where
// the style says or centred. Its value is the label's text.
#pragma once

#include "gui/widgets/controls/image_button.h"

class CTextElement;

class CLabeledImageButton final : public CImageButton {
 public:
  explicit CLabeledImageButton(CLayer* parent);

  void ApplyProperties(const StylePropertyList* list) override;
  // The value is a UCS-2 text of `size` bytes.
  void SetValue(PoolPtr<uint8_t> value, UINTN size) override;
  void SetState(WidgetState state) override;

  CTextElement* Label() const { return label_; }

 private:
  void PlaceLabel();

  CTextElement* label_;
  PoolPtr<CHAR16> text_;  // what the label shows, always terminated
  int32_t label_x_ = -1;  // both -1: centred
  int32_t label_y_ = -1;
};

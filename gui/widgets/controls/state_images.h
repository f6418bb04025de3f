// Choosing and showing the per-state pictures that CWidget::ApplyProperties
// stores: an image file named by a GUID, or an image of an image package.
#pragma once

#include <optional>

#include "gui/widgets/widget.h"

struct ImageChoice {
  EFI_GUID source{};
  uint16_t id = 0;  // 0: the firmware-volume file named by the source

  friend bool operator==(const ImageChoice&, const ImageChoice&) = default;
};

// The state's image file when one is given, else its pack image when the
// id is not 0, else nothing.
std::optional<ImageChoice> StateImage(const CWidget& widget, StateSlot slot);
// The state's pack image, whatever its id.
ImageChoice PackImage(const CWidget& widget, StateSlot slot);
// Makes the layer's picture visible, then shows the choice on it.
void ShowImage(CLayer* layer, const ImageChoice& choice);

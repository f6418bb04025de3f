#include "gui/widgets/controls/state_images.h"

#include <cstring>

#include "gui/layer.h"

std::optional<ImageChoice> StateImage(const CWidget& widget, StateSlot slot) {
  const auto index = static_cast<size_t>(slot);
  if (const uint8_t* file = widget.image_files[index].Get()) {
    ImageChoice choice;
    std::memcpy(&choice.source, file, sizeof(choice.source));  // copies hold at least a GUID
    return choice;
  }
  if (widget.images[index].id != 0) return PackImage(widget, slot);
  return std::nullopt;
}

ImageChoice PackImage(const CWidget& widget, StateSlot slot) {
  const PackImageRef& image = widget.images[static_cast<size_t>(slot)];
  return {image.pack, image.id};
}

void ShowImage(CLayer* layer, const ImageChoice& choice) {
  layer->SetImageVisible(true);
  layer->SetImageById(&choice.source, choice.id);
}

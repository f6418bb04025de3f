#include "gui/text/cursor_element.h"

#include "gui/layer.h"
#include "gui/widgets/widget.h"

CCursorElement::CCursorElement(CLayer* parent) {
  auto* layer = new CLayer(parent);
  layer->SetOwner(this);
  if (parent != nullptr) parent->NotifyChildAdded(layer);
  layer->SetWidth(kCursorSize);
  layer->SetHeight(kCursorSize);
  layer->SetImageById(&kBuiltInImagePack, kPointerCursorImage);
  layer->SetImageVisible(true);
}

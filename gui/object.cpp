#include "gui/object.h"

#include "gui/layer.h"

void CObject::Release() {
  if (--references_ == 0) delete this;
}

void CObject::AttachLayer(CLayer* layer) {
  if (layer_ == nullptr || layer != nullptr) {
    layer_ = layer;
    return;
  }
  // The layer is going: the pointer stays for a handler still on the stack.
  Release();
}

namespace {

CLayer* ParentOf(CLayer* layer) { return layer != nullptr ? layer->GetParent() : nullptr; }

}  // namespace

void CObject::OnPointerDown(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (CLayer* parent = ParentOf(layer_)) parent->OnPointerDown(x, y, buttons, hit);
}
void CObject::OnPointerUp(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (CLayer* parent = ParentOf(layer_)) parent->OnPointerUp(x, y, buttons, hit);
}
void CObject::OnPointerUpOutside(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (CLayer* parent = ParentOf(layer_)) parent->OnPointerUpOutside(x, y, buttons, hit);
}
void CObject::OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (CLayer* parent = ParentOf(layer_)) parent->OnClick(x, y, buttons, hit);
}
void CObject::OnPointerActivate(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (CLayer* parent = ParentOf(layer_)) parent->OnPointerActivate(x, y, buttons, hit);
}
void CObject::OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (CLayer* parent = ParentOf(layer_)) parent->OnPointerHover(x, y, buttons, hit);
}
void CObject::OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {
  if (CLayer* parent = ParentOf(layer_)) parent->OnPointerLeave(x, y, buttons, hit);
}

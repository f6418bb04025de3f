// The counted root of every element and widget. An object owns one layer
// and dies with it: the layer holds the object's last reference and drops it
// when it is destroyed (AttachLayer(nullptr)). Events that an object does not
// take are passed to its layer's parent.
#pragma once

#include <cstdint>

namespace gfx {
class Canvas;
}
class CLayer;
// A class's identity is the address of its cell, which names the class.
struct ClassIdentityCell {
  const char* name;
};

class CObject {
 public:
  // Two references: one for the creator, which drops it after SetOwner, and
  // one that the layer keeps.
  CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

  virtual CLayer* GetLayer() { return layer_; }
  virtual void AttachLayer(CLayer* layer);
  virtual void Paint(gfx::Canvas& canvas) {}
  virtual void OnOwnerEvent3() {}
  virtual void OnPointerDown(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  virtual void OnPointerUp(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  virtual void OnPointerUpOutside(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  virtual void OnClick(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  virtual void Reserved8() {}
  virtual void Reserved9() {}
  virtual void OnPointerActivate(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  virtual void Reserved11() {}
  virtual void Reserved12() {}
  virtual void Reserved13() {}
  virtual void OnPointerDrag(int32_t x, int32_t y, int32_t buttons, CLayer* hit) {}
  virtual void OnPointerHover(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  virtual void OnPointerLeave(int32_t x, int32_t y, int32_t buttons, CLayer* hit);
  virtual void Reserved17() {}
  virtual void Reserved18() {}
  virtual void Reserved19() {}
  virtual void Reserved20() {}
  virtual bool OnKey(uint32_t action) { return false; }
  virtual void OnFocusIn() {}
  virtual void OnFocusOut() {}
  virtual void OnXChanged() {}
  virtual void OnYChanged() {}
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}
  virtual void OnTimer(int32_t id) {}
  virtual int64_t OwnerQuery29() { return 0; }
  virtual void OwnerQuery30() {}
  virtual int64_t OwnerQuery31() { return 0; }
  virtual void OwnerQuery32() {}
  virtual void OnMessage(uint32_t code) {}
  virtual void OnSelectedChanged() {}
  // Compares the object's own class only; base classes are not consulted.
  virtual bool IsClass(const ClassIdentityCell* identity) { return class_id_ != nullptr && class_id_ == identity; }
  virtual ~CObject() = default;
  virtual void SetClassId(const ClassIdentityCell* identity) { class_id_ = identity; }
  virtual const ClassIdentityCell* GetClassId() { return class_id_; }

  void AddRef() { ++references_; }
  void Release();
  int32_t References() const { return references_; }

 private:
  const ClassIdentityCell* class_id_ = nullptr;
  CLayer* layer_ = nullptr;
  int32_t references_ = 2;
};

// The root class: a callback and nothing to draw.
#include "engine/memory.h"
#include "textui/controls.h"

namespace {

EFI_STATUS BaseObjectCreate(BaseObject** object) {
  if (object == nullptr) return EFI_INVALID_PARAMETER;
  if (*object == nullptr) {
    *object = static_cast<BaseObject*>(EngineAllocateZeroPool(sizeof(BaseObject)));
    if (*object == nullptr) return EFI_OUT_OF_RESOURCES;
  }
  (*object)->Methods = &BaseObjectClass;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS BaseObjectDestroy(BaseObject* object, bool free) {
  if (object != nullptr && free) return FreePoolAndClear(&object);
  return EFI_SUCCESS;
}

constinit ObjectMethods BaseObjectClass = {
    .Create = BaseObjectCreate,
    .Destroy = BaseObjectDestroy,
    .Initialize = DoNothing,
    .Draw = DoNothing,
    .HandleAction = ReturnUnsupportedStub,
    .SetCallback = BaseObjectSetCallback,
};

EFI_STATUS CreateDerivedObject(BaseObject** object, UINTN size, const ObjectMethods& parent,
                               const ObjectMethods* methods) {
  if (object == nullptr) return EFI_INVALID_PARAMETER;
  const bool allocated = *object == nullptr;
  if (allocated) {
    *object = static_cast<BaseObject*>(EngineAllocateZeroPool(size));
    if (*object == nullptr) return EFI_OUT_OF_RESOURCES;
  }
  if (const EFI_STATUS status = parent.Create(object); EFI_ERROR(status)) {
    if (allocated) IgnoreStatus(FreePoolAndClear(object));
    return status;
  }
  (*object)->Methods = methods;
  return EFI_SUCCESS;
}

EFI_STATUS BaseObjectSetCallback(BaseObject* object, BaseObject* context, ControlCallback function, void* data) {
  object->CallbackContext = context;
  object->Callback = function;
  object->CallbackData = data;
  return EFI_SUCCESS;
}

EFI_STATUS ForwardSetCallbackToObject(BaseObject* object, BaseObject* context, ControlCallback function, void* data) {
  return BaseObjectClass.SetCallback(object, context, function, data);
}

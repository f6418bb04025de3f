// The root of the controls: a shown record, a place, a size and colours.
#include "textui/controls.h"

namespace {

EFI_STATUS BaseControlCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(BaseControl), BaseObjectClass, &BaseControlClass.Object);
}

template <typename T>
void KeepUnlessZero(T& field, T value) {
  if (value != 0) field = value;
}

}  // namespace

constinit ControlMethods BaseControlClass = {
    .Object =
        {
            .Create = BaseControlCreate,
            .Destroy = BaseObjectDestroy,
            .Initialize = BaseControlInitialize,
            .Draw = DoNothing,
            .HandleAction = ReturnUnsupportedStub,
            .SetCallback = ForwardSetCallbackToObject,
        },
    .SetFocus = ReturnUnsupportedStub,
    .SetPosition = BaseControlSetPosition,
    .SetDimensions = BaseControlSetDimensions,
    .SetAttributes = BaseControlSetAttributes,
    .GetControlHeight = ReturnUnsupportedStub,
};

EFI_STATUS BaseControlInitialize(BaseObject* object, const ControlRecord* record) {
  if (record == nullptr || record->Opcode == 0 || (record->Flags & kControlRecordInUse) == 0) return EFI_UNSUPPORTED;
  static_cast<BaseControl*>(object)->Record = *record;
  return EFI_SUCCESS;
}

EFI_STATUS BaseControlSetPosition(BaseControl* control, UINT16 column, UINT16 row) {
  KeepUnlessZero(control->Left, column);
  KeepUnlessZero(control->Top, row);
  return EFI_SUCCESS;
}

EFI_STATUS BaseControlSetDimensions(BaseControl* control, UINT16 width, UINT16 height) {
  KeepUnlessZero(control->Width, width);
  KeepUnlessZero(control->Height, height);
  return EFI_SUCCESS;
}

EFI_STATUS BaseControlSetAttributes(BaseControl* control, UINT8 foreground, UINT8 background) {
  KeepUnlessZero(control->Foreground, foreground);
  KeepUnlessZero(control->Background, background);
  return EFI_SUCCESS;
}

EFI_STATUS ForwardSetCallbackToControl(BaseObject* object, BaseObject* context, ControlCallback function, void* data) {
  return BaseControlClass.Object.SetCallback(object, context, function, data);
}
EFI_STATUS ForwardSetPositionToControl(BaseControl* control, UINT16 column, UINT16 row) {
  return BaseControlClass.SetPosition(control, column, row);
}
EFI_STATUS ForwardSetDimensionsToControl(BaseControl* control, UINT16 width, UINT16 height) {
  return BaseControlClass.SetDimensions(control, width, height);
}
EFI_STATUS ForwardSetAttributesToControl(BaseControl* control, UINT8 foreground, UINT8 background) {
  return BaseControlClass.SetAttributes(control, foreground, background);
}
EFI_STATUS SetFocusUnconditional(BaseControl* control, bool focus) {
  control->Focus = focus ? 1 : 0;
  return EFI_SUCCESS;
}

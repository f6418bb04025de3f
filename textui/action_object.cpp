// The action source of the modal loops. A key that is already waiting goes
// before the ticks, so that a slow draw, which lets ticks pile up, cannot
// keep the keyboard from being read.
#include "textui/action_object.h"

#include "engine/firmware_services.h"
#include "engine/memory.h"

constinit ActionObject* ActiveActionObject = nullptr;

namespace {

void EFIAPI ActionTickNotify(EFI_EVENT, void* context) { ++static_cast<ActionObject*>(context)->TickCounter; }

EFI_STATUS ActionObjectCreate(ActionObject** object) {
  if (object == nullptr) return EFI_INVALID_PARAMETER;
  const bool allocated = *object == nullptr;
  if (allocated) {
    *object = static_cast<ActionObject*>(EngineAllocateZeroPool(sizeof(ActionObject)));
    if (*object == nullptr) return EFI_OUT_OF_RESOURCES;
  }
  (*object)->Methods = &ActionObjectClass;
  const EFI_STATUS status =
      CreateTimerEvent(&(*object)->Timer, ActionTickNotify, *object, TimerPeriodic, kActionTickUnits, TPL_CALLBACK);
  if (EFI_ERROR(status) && allocated) IgnoreStatus(FreePoolAndClear(object));
  return status;
}

EFI_STATUS ActionObjectDestroy(ActionObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  CloseEventAndClear(&object->Timer);
  if (ActiveActionObject == object) ActiveActionObject = nullptr;
  return free ? FreePoolAndClear(&object) : EFI_SUCCESS;
}

bool TakeKey(ActionObject& object, EFI_STATUS (*read)(KeyEventRecord*)) {
  if (EFI_ERROR(read(&object.Data.Key))) return false;
  object.Kind = ActionKind::Key;
  return true;
}

bool TakeTicks(ActionObject& object) {
  if (object.TickCounter == 0) return false;
  object.Kind = ActionKind::Tick;
  object.Data = {};
  object.Data.Ticks = object.TickCounter;
  object.TickCounter = 0;
  return true;
}

EFI_STATUS ActionObjectGetAction(ActionObject* object) {
  if (object->Kind != ActionKind::None) return EFI_SUCCESS;
  if (object->TickCounter != 0 && TakeKey(*object, ReadWaitingKeyStroke)) return EFI_SUCCESS;
  if (TakeTicks(*object) || TakeKey(*object, ReadKeyStrokeWithTimeout)) return EFI_SUCCESS;
  object->Data = {};
  return EFI_UNSUPPORTED;
}

EFI_STATUS ActionObjectClearAction(ActionObject* object) {
  object->Kind = ActionKind::None;
  object->Data = {};
  return EFI_SUCCESS;
}

}  // namespace

constinit ActionMethods ActionObjectClass = {
    .Create = ActionObjectCreate,
    .Destroy = ActionObjectDestroy,
    .GetAction = ActionObjectGetAction,
    .ClearAction = ActionObjectClearAction,
};

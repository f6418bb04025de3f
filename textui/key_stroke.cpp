// Reading one key for the popups. A popup acts on the key it was given and
// drops what was typed ahead, so that a held key does not run on after it
// is released.
#include "engine/firmware_services.h"
#include "platform/owned.h"
#include "platform/services.h"
#include "textui/action_object.h"

namespace {

inline constexpr UINTN kPollStallMicroseconds = 1000;

KEY_CODE_PROTOCOL* ConsoleKeyCode(EFI_STATUS& status) {
  void* protocol = nullptr;
  status = BootServices().HandleProtocol(SystemTable().ConsoleInHandle, &KEY_CODE_PROTOCOL_GUID, &protocol);
  return EFI_ERROR(status) ? nullptr : static_cast<KEY_CODE_PROTOCOL*>(protocol);
}

// WaitForEvent refuses to run above TPL_APPLICATION, and the popups may be
// opened from a timer's notify: there the two events are polled instead.
bool KeyCameFirst(EFI_EVENT key, EFI_EVENT timer) {
  EFI_EVENT events[] = {key, timer};
  UINTN index = 0;
  if (!EFI_ERROR(BootServices().WaitForEvent(2, events, &index))) return index == 0;
  for (;;) {
    if (BootServices().CheckEvent(key) == EFI_SUCCESS) return true;
    if (BootServices().CheckEvent(timer) == EFI_SUCCESS) return false;
    IgnoreStatus(BootServices().Stall(kPollStallMicroseconds));
  }
}

EFI_STATUS WaitForKey(KEY_CODE_PROTOCOL& keys) {
  ScopedEvent timer;
  const EFI_STATUS status =
      CreateTimerEvent(timer.OutParam(), nullptr, nullptr, TimerRelative, kKeyWaitUnits, TPL_CALLBACK);
  if (EFI_ERROR(status)) return status;
  return KeyCameFirst(keys.WaitForKey, timer.Get()) ? EFI_SUCCESS : EFI_NOT_READY;
}

void DropTypedAhead(KEY_CODE_PROTOCOL& keys) {
  KeyEventRecord dropped{};
  while (!EFI_ERROR(keys.ReadKey(&keys, &dropped)) && !IsModifierReport(dropped)) dropped = {};
}

EFI_STATUS ReadAndDropTypedAhead(KEY_CODE_PROTOCOL& keys, KeyEventRecord* key) {
  *key = {};
  if (EFI_ERROR(keys.ReadKey(&keys, key)) || IsModifierReport(*key)) {
    *key = {};
    return EFI_NOT_READY;
  }
  DropTypedAhead(keys);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ReadKeyStrokeWithTimeout(KeyEventRecord* key) {
  EFI_STATUS status = EFI_SUCCESS;
  KEY_CODE_PROTOCOL* keys = ConsoleKeyCode(status);
  if (keys == nullptr) return status;
  if (status = WaitForKey(*keys); EFI_ERROR(status)) return status;
  return ReadAndDropTypedAhead(*keys, key);
}

EFI_STATUS ReadWaitingKeyStroke(KeyEventRecord* key) {
  EFI_STATUS status = EFI_SUCCESS;
  KEY_CODE_PROTOCOL* keys = ConsoleKeyCode(status);
  if (keys == nullptr) return status;
  return ReadAndDropTypedAhead(*keys, key);
}

/*
 * Wraps the console's extended text input in a protocol that adds a key number to each keystroke.
 * The watch calls TryInstall until the console-in handle carries that input; from then on Reset
 * and ReadKey forward to the source stored in the service, which must therefore outlive the
 * installation.
 */
#include "board/key_code.h"

#include <cstddef>

#include "platform/owned.h"

namespace {

KeyCodeService &ServiceOf(KEY_CODE_PROTOCOL *self) {
  static_assert(offsetof(KeyCodeService, protocol) == 0);
  return *reinterpret_cast<KeyCodeService *>(self);
}

EFI_STATUS EFIAPI Reset(KEY_CODE_PROTOCOL *self, BOOLEAN extendedVerification) {
  if (self == nullptr) return EFI_INVALID_PARAMETER;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *source = ServiceOf(self).source;
  return source->Reset(source, extendedVerification);
}

// Does not wait: with no key pending the source's error is returned and the record is left
// untouched. The character 'a' gets number 0x61, and scan code 0x01 gets 0xF001.
EFI_STATUS EFIAPI ReadKey(KEY_CODE_PROTOCOL *self, KeyEventRecord *record) {
  if (self == nullptr || record == nullptr) return EFI_INVALID_PARAMETER;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *source = ServiceOf(self).source;
  EFI_KEY_DATA key{};
  const EFI_STATUS status = source->ReadKeyStrokeEx(source, &key);
  if (EFI_ERROR(status)) return status;
  *record = KeyEventRecord{.KeyData = key, .KeyNumber = KeyNumberOf(key), .Reserved = {}};
  return EFI_SUCCESS;
}

// Installs on the console-in handle once it carries the extended input.
bool TryInstall(void *context) {
  auto &service = *static_cast<KeyCodeService *>(context);
  EFI_HANDLE handle = SystemTable().ConsoleInHandle;
  if (handle == nullptr) return false;
  auto *source = HandleProtocolOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(handle, EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL_GUID);
  if (source == nullptr) return false;
  service.source = source;
  // The event is the source's own, so waiting on it wakes the caller when the source has a key.
  service.protocol = {.Reset = Reset, .ReadKey = ReadKey, .WaitForKey = source->WaitForKeyEx};
  // A failed install leaves nothing to retry on: the handle is there.
  IgnoreStatus(BootServices().InstallProtocolInterface(&handle, &KEY_CODE_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                       &service.protocol));
  return true;
}

}  // namespace

EFI_STATUS InstallKeyCode(KeyCodeService &service) {
  return StartProtocolWatch(service.watch, EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL_GUID, TryInstall, &service);
}

// A keyboard: a queue of keys that tests push, read through the simple and
// the extended text input on one handle. Both WaitForKey events are
// signalled while a key is queued; registered key notifications run when a
// matching key is pushed.
#pragma once

#include <deque>
#include <vector>

#include "platform/uefi/simple_text_in.h"
#include "tests/firmware/events.h"
#include "tests/firmware/protocols.h"

class FakeTextInput {
 public:
  FakeTextInput(FakeProtocols& protocols, FakeEvents& events);
  ~FakeTextInput();
  FakeTextInput(const FakeTextInput&) = delete;
  FakeTextInput& operator=(const FakeTextInput&) = delete;

  EFI_HANDLE Handle() const { return handle_; }
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* Simple() { return &simple_; }
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* Extended() { return &extended_; }
  void PushKey(UINT16 scanCode, CHAR16 character, UINT32 shiftState = 0);
  void PushKeyData(const EFI_KEY_DATA& key);
  UINTN Pending() const { return keys_.size(); }
  UINT8 ToggleState() const { return toggle_state_; }

  EFI_STATUS ReadKey(EFI_KEY_DATA* key);
  EFI_STATUS Reset();
  EFI_STATUS SetState(const UINT8* toggle);
  EFI_STATUS RegisterKeyNotify(const EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION function, void** handle);
  EFI_STATUS UnregisterKeyNotify(void* handle);
  void PollWait(EFI_EVENT event);

 private:
  struct Notify {
    EFI_KEY_DATA key;
    EFI_KEY_NOTIFY_FUNCTION function;
  };

  FakeEvents& events_;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL simple_{};
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL extended_{};
  EFI_HANDLE handle_ = nullptr;
  std::deque<EFI_KEY_DATA> keys_;
  std::vector<std::unique_ptr<Notify>> notifies_;
  UINT8 toggle_state_ = EFI_TOGGLE_STATE_VALID;
};

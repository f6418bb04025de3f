/*
 * Keys that a test pushes wait in one queue, and both text input protocols drain that same queue.
 * The thunks in the protocol tables forward to the one instance whose address the constructor
 * keeps in a file-level pointer. A push appends the key and then runs the notifications registered
 * for it; a read takes the key from the front. The wait events are not signalled by the push:
 * their notify function does it when a client checks or waits on them and a key is queued.
 */
#include "tests/firmware/text_input.h"

namespace {

// One instance may live at a time: a second would take over the thunks, and destroying either
// clears the pointer for both.
FakeTextInput* current = nullptr;

EFI_STATUS EFIAPI SimpleResetThunk(EFI_SIMPLE_TEXT_INPUT_PROTOCOL*, BOOLEAN) { return current->Reset(); }
EFI_STATUS EFIAPI ReadKeyStrokeThunk(EFI_SIMPLE_TEXT_INPUT_PROTOCOL*, EFI_INPUT_KEY* key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  // The simple protocol returns only scan code and character, so the full record is read into a
  // local and its shift and toggle state dropped. On EFI_NOT_READY the caller's key stays
  // untouched.
  EFI_KEY_DATA data{};
  const EFI_STATUS status = current->ReadKey(&data);
  if (!EFI_ERROR(status)) *key = data.Key;
  return status;
}
EFI_STATUS EFIAPI ExResetThunk(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, BOOLEAN) { return current->Reset(); }
EFI_STATUS EFIAPI ReadKeyStrokeExThunk(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, EFI_KEY_DATA* key) {
  return current->ReadKey(key);
}
EFI_STATUS EFIAPI SetStateThunk(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, UINT8* toggle) { return current->SetState(toggle); }
EFI_STATUS EFIAPI RegisterKeyNotifyThunk(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, EFI_KEY_DATA* key,
                                         EFI_KEY_NOTIFY_FUNCTION function, void** handle) {
  return current->RegisterKeyNotify(key, function, handle);
}
EFI_STATUS EFIAPI UnregisterKeyNotifyThunk(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, void* handle) {
  return current->UnregisterKeyNotify(handle);
}
void EFIAPI WaitForKeyNotify(EFI_EVENT event, void*) { current->PollWait(event); }

// A registration matches on the key and, when it gives one, the shift state.
bool KeyMatches(const EFI_KEY_DATA& registered, const EFI_KEY_DATA& pressed) {
  if (registered.Key.ScanCode != pressed.Key.ScanCode || registered.Key.UnicodeChar != pressed.Key.UnicodeChar) {
    return false;
  }
  // With EFI_SHIFT_STATE_VALID set, the whole word must be equal: a registration for left shift
  // does not match left shift plus left control. The toggle state is not compared.
  const UINT32 shift = registered.KeyState.KeyShiftState;
  return (shift & EFI_SHIFT_STATE_VALID) == 0 || shift == pressed.KeyState.KeyShiftState;
}

}  // namespace

FakeTextInput::FakeTextInput(FakeProtocols& protocols, FakeEvents& events) : events_(events) {
  current = this;
  // The null entries are the wait events, which CreateEvent fills in before the tables are
  // installed.
  simple_ = {SimpleResetThunk, ReadKeyStrokeThunk, nullptr};
  extended_ = {ExResetThunk,  ReadKeyStrokeExThunk,   nullptr,
               SetStateThunk, RegisterKeyNotifyThunk, UnregisterKeyNotifyThunk};
  IgnoreStatus(
      events_.CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, WaitForKeyNotify, nullptr, nullptr, &simple_.WaitForKey));
  IgnoreStatus(
      events_.CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, WaitForKeyNotify, nullptr, nullptr, &extended_.WaitForKeyEx));
  IgnoreStatus(protocols.InstallProtocolInterface(&handle_, &EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID, &simple_));
  IgnoreStatus(protocols.InstallProtocolInterface(&handle_, &EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL_GUID, &extended_));
}

FakeTextInput::~FakeTextInput() {
  // The events close before the pointer is cleared, because their notify function goes through it.
  IgnoreStatus(events_.CloseEvent(simple_.WaitForKey));
  IgnoreStatus(events_.CloseEvent(extended_.WaitForKeyEx));
  current = nullptr;
}

void FakeTextInput::PushKey(UINT16 scanCode, CHAR16 character, UINT32 shiftState) {
  PushKeyData({{scanCode, character}, {shiftState, toggle_state_}});
}

void FakeTextInput::PushKeyData(const EFI_KEY_DATA& key) {
  // Queued before the notifications run, so a callback already finds the key pending, and
  // notifying does not consume it.
  keys_.push_back(key);
  for (const auto& notify : notifies_) {
    if (KeyMatches(notify->key, key)) IgnoreStatus(notify->function(const_cast<EFI_KEY_DATA*>(&key)));
  }
}

void FakeTextInput::PollWait(EFI_EVENT event) {
  if (!keys_.empty()) IgnoreStatus(events_.SignalEvent(event));
}

EFI_STATUS FakeTextInput::ReadKey(EFI_KEY_DATA* key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  if (keys_.empty()) return EFI_NOT_READY;
  *key = keys_.front();
  keys_.pop_front();
  return EFI_SUCCESS;
}

// Toggle state and registrations survive a reset.
EFI_STATUS FakeTextInput::Reset() {
  keys_.clear();
  return EFI_SUCCESS;
}

EFI_STATUS FakeTextInput::SetState(const UINT8* toggle) {
  if (toggle == nullptr) return EFI_INVALID_PARAMETER;
  if ((*toggle & EFI_TOGGLE_STATE_VALID) == 0) return EFI_UNSUPPORTED;
  // Stamped on keys that PushKey adds from now on; queued keys keep their old state.
  toggle_state_ = *toggle;
  return EFI_SUCCESS;
}

// The handle is the address of the heap-allocated registration, which stays put when the vector
// grows. Registering one key twice gives two handles.
EFI_STATUS FakeTextInput::RegisterKeyNotify(const EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION function, void** handle) {
  if (key == nullptr || function == nullptr || handle == nullptr) return EFI_INVALID_PARAMETER;
  *handle = notifies_.emplace_back(std::make_unique<Notify>(Notify{*key, function})).get();
  return EFI_SUCCESS;
}

EFI_STATUS FakeTextInput::UnregisterKeyNotify(void* handle) {
  // The handle is only compared, not dereferenced, so an unknown or null one ends in
  // EFI_INVALID_PARAMETER.
  const UINTN removed = std::erase_if(notifies_, [handle](const auto& n) { return n.get() == handle; });
  return removed == 0 ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
}

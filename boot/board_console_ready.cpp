// The board's drivers that wait for console input: they join an event
// group that is signalled once the console can be read, now when it already
// can, or when its protocol appears.
#include "boot/board_hooks.h"
#include "platform/owned.h"
#include "platform/uefi/simple_text_in.h"

namespace {

constexpr EFI_GUID kConInReadyGroup = {0x1BB13967, 0x8B24, 0x411B, {0x98, 0x28, 0x18, 0xD2, 0x85, 0xA9, 0xCC, 0x4D}};

struct ConInWatch {
  bool Signalled;
  ScopedEvent Event;
  void* Registration;
};
[[clang::no_destroy]] constinit ConInWatch Watch = {};

bool ConsoleInputExists() {
  return LocateProtocolInterface<EFI_SIMPLE_TEXT_INPUT_PROTOCOL>(EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID) != nullptr;
}

void EFIAPI IgnoreSignal(EFI_EVENT, void*) {}

void SignalGroup() {
  ScopedEvent member;
  if (EFI_ERROR(BootServices().CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, IgnoreSignal, nullptr, &kConInReadyGroup,
                                             member.OutParam()))) {
    return;
  }
  IgnoreStatus(BootServices().SignalEvent(member.Get()));
}

void EFIAPI OnConInInstalled(EFI_EVENT, void*) {
  if (Watch.Signalled) return;
  if (ConsoleInputExists()) {
    SignalGroup();
    Watch.Signalled = true;
    Watch.Event.Reset();
    return;
  }
  if (Watch.Event.Get() != nullptr) return;
  if (EFI_ERROR(BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnConInInstalled, nullptr,
                                           Watch.Event.OutParam()))) {
    return;
  }
  if (EFI_ERROR(BootServices().RegisterProtocolNotify(&EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID, Watch.Event.Get(),
                                                      &Watch.Registration))) {
    Watch.Event.Reset();
  }
}

}  // namespace

void SignalConInReadyGroup() {
  if (ConsoleInputExists()) {
    SignalGroup();
    return;
  }
  OnConInInstalled(nullptr, nullptr);
}

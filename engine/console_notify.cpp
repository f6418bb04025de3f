#include "engine/console_notify.h"

#include "engine/engine.h"
#include "engine/post_status.h"
#include "engine/upcalls.h"
#include "platform/board/console_control.h"
#include "platform/owned.h"
#include "platform/uefi/simple_text_in.h"
#include "platform/uefi/simple_text_out.h"

constinit ConsoleState Console{};

namespace {

void PublishGraphicsOutput(void* interface) { GraphicsOutput = static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL*>(interface); }

constinit ConsoleNotifyRow GraphicsOutputRow{.MaskBit = kConsoleGraphicsOutput,
                                             .Protocol = &EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID,
                                             .NeedsDevicePath = true,
                                             .Publish = PublishGraphicsOutput};
constinit ConsoleNotifyRow ConsoleControlRow{.MaskBit = kConsoleControl,
                                             .Protocol = &EFI_CONSOLE_CONTROL_PROTOCOL_GUID};
constinit ConsoleNotifyRow TextInputRow{.MaskBit = kConsoleTextInput, .Protocol = &EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID};
constinit ConsoleNotifyRow TextOutputRow{.MaskBit = kConsoleTextOutput,
                                         .Protocol = &EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL_GUID};
constinit ConsoleNotifyRow PointerRow{.MaskBit = kConsolePointer, .Protocol = &kPlatformPointerProtocolGuid};

constinit ConsoleNotifyRow* const Rows[] = {&GraphicsOutputRow, &ConsoleControlRow, &TextInputRow,
                                            &TextOutputRow,     &PointerRow,        nullptr};

EFI_BOOT_SERVICES& Boot() { return *EngineServices.BootServices; }
EFI_SYSTEM_TABLE& System() { return *EngineServices.SystemTable; }

bool HasProtocol(EFI_HANDLE handle, const EFI_GUID& protocol) {
  void* interface = nullptr;
  return !EFI_ERROR(Boot().HandleProtocol(handle, &protocol, &interface));
}

// The next notified handle that the row accepts, or NULL.
EFI_HANDLE NextAcceptedHandle(ConsoleNotifyRow& row) {
  for (;;) {
    HandleBuffer found = HandleBuffer::LocateNotified(row.Registration);
    if (found.Empty()) return nullptr;
    EFI_HANDLE handle = found.Handles()[0];
    if (!row.NeedsDevicePath || HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL_GUID)) return handle;
  }
}

// Text input counts only once the system table has a ConIn. The console's
// input then moves to the output handle, but only when that handle carries
// a text input too: where input and output handles differ, pointing the
// input at the output handle would lose the keyboard for us and every loader.
bool AcceptTextInput() {
  EFI_SYSTEM_TABLE& system = System();
  if (system.ConIn == nullptr) return false;
  if (system.ConsoleInHandle != system.ConsoleOutHandle &&
      HasProtocol(system.ConsoleOutHandle, EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID)) {
    system.ConsoleInHandle = system.ConsoleOutHandle;
    system.Hdr.CRC32 = 0;
    IgnoreStatus(Boot().CalculateCrc32(&system, system.Hdr.HeaderSize, &system.Hdr.CRC32));
  }
  return true;
}

void RecordRow(ConsoleNotifyRow& row) {
  if ((Console.Mask & row.MaskBit) != 0) return;
  if (row.MaskBit == kConsoleTextInput && !AcceptTextInput()) return;
  Console.Mask |= row.MaskBit;
}

void OnGraphicsOutputInstalled(EFI_EVENT, void*) { LocateGraphicsOutput(); }

void ArmRow(ConsoleNotifyRow& row) {
  if (EFI_ERROR(Boot().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnConsoleProtocolInstalled, &row, &row.Event))) {
    return;
  }
  if (!EFI_ERROR(Boot().RegisterProtocolNotify(row.Protocol, row.Event, &row.Registration))) {
    IgnoreStatus(Boot().SignalEvent(row.Event));
  }
}

}  // namespace

ConsoleNotifyRow* const* ConsoleNotifyRows() { return Rows; }

void OnConsoleProtocolInstalled(EFI_EVENT, void* context) {
  auto* row = static_cast<ConsoleNotifyRow*>(context);
  if (row == nullptr || CurrentPostStatus >= PostStatus::SetupEntry) return;
  EFI_HANDLE handle = NextAcceptedHandle(*row);
  if (handle == nullptr) return;
  row->Handle = handle;
  if (EFI_ERROR(Boot().HandleProtocol(handle, row->Protocol, &row->Interface))) row->Interface = nullptr;
  if (row->Publish != nullptr) row->Publish(row->Interface);
  RecordRow(*row);
  if ((Console.Mask & kConsoleSetUpNeeds) == kConsoleSetUpNeeds && System().ConIn != nullptr && !Console.Ready) {
    InitConsoleAndSignOn();
    CompleteConsoleInit();
    Console.Ready = true;
  }
}

EFI_STATUS RegisterConsoleNotifications() {
  for (ConsoleNotifyRow* const* row = Rows; *row != nullptr; ++row) ArmRow(**row);
  EFI_EVENT& event = Console.GraphicsOutputEvent;
  EFI_STATUS status = Boot().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnGraphicsOutputInstalled, nullptr, &event);
  if (EFI_ERROR(status)) return status;
  void* registration = nullptr;
  status = Boot().RegisterProtocolNotify(&EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, event, &registration);
  if (EFI_ERROR(status)) {
    CloseEventAndClear(&event);
    return status;
  }
  IgnoreStatus(Boot().SignalEvent(event));
  return EFI_SUCCESS;
}

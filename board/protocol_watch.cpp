#include "board/protocol_watch.h"

#include "platform/services.h"

namespace {

void EFIAPI OnProtocolInstalled(EFI_EVENT event, void *context) {
  auto &watch = *static_cast<ProtocolWatch *>(context);
  if (watch.event == nullptr || !watch.attempt(watch.context)) return;
  watch.event = nullptr;
  IgnoreStatus(BootServices().CloseEvent(event));
}

}  // namespace

EFI_STATUS StartProtocolWatch(ProtocolWatch &watch, const EFI_GUID &protocol, ProtocolWatch::Attempt attempt,
                              void *context) {
  watch = ProtocolWatch{.attempt = attempt, .context = context};
  if (attempt(context)) return EFI_SUCCESS;
  EFI_STATUS status =
      BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnProtocolInstalled, &watch, &watch.event);
  if (EFI_ERROR(status)) return status;
  status = BootServices().RegisterProtocolNotify(&protocol, watch.event, &watch.registration);
  if (EFI_ERROR(status)) {
    IgnoreStatus(BootServices().CloseEvent(watch.event));
    watch.event = nullptr;
  }
  return status;
}

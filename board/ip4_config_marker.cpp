/*
 * Puts one shared, stateless protocol instance on each handle that carries the managed network
 * service binding. The watch calls MarkCards, which goes through all such handles each time and
 * skips those already marked, so repeated calls do no harm.
 */
#include "board/ip4_config_marker.h"

#include "platform/owned.h"
#include "platform/uefi/ip4_config.h"
#include "platform/uefi/managed_network.h"

namespace {

EFI_STATUS EFIAPI RefuseStart(EFI_IP4_CONFIG_PROTOCOL*, EFI_EVENT, EFI_EVENT) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI RefuseStop(EFI_IP4_CONFIG_PROTOCOL*) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI RefuseGetData(EFI_IP4_CONFIG_PROTOCOL*, UINTN*, void*) { return EFI_UNSUPPORTED; }

constinit EFI_IP4_CONFIG_PROTOCOL marker = {RefuseStart, RefuseStop, RefuseGetData};

// Marks each card that is not marked yet; it keeps watching, because cards
// may be connected at any time.
bool MarkCards(void*) {
  const HandleBuffer cards = HandleBuffer::Locate(EFI_MANAGED_NETWORK_SERVICE_BINDING_GUID);
  for (EFI_HANDLE card : cards.Handles()) {
    if (HandleProtocolOn<EFI_IP4_CONFIG_PROTOCOL>(card, EFI_IP4_CONFIG_PROTOCOL_GUID) != nullptr) continue;
    // A handle that is not null makes the firmware add the interface to that card instead of
    // creating a new handle.
    EFI_HANDLE handle = card;
    IgnoreStatus(
        BootServices().InstallProtocolInterface(&handle, &EFI_IP4_CONFIG_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &marker));
  }
  // Returning true would end the watch, and cards connected later would stay unmarked.
  return false;
}

}  // namespace

EFI_STATUS InstallIp4ConfigMarkers(ProtocolWatch& watch) {
  return StartProtocolWatch(watch, EFI_MANAGED_NETWORK_SERVICE_BINDING_GUID, MarkCards, nullptr);
}

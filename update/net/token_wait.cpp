#include "update/net/token_wait.h"

#include <algorithm>

#include "platform/services.h"

EFI_IPv4_ADDRESS ToEfiAddress(const Ipv4Address& address) {
  EFI_IPv4_ADDRESS out{};
  std::copy(address.begin(), address.end(), out.Addr);
  return out;
}

bool IsZeroAddress(const EFI_IPv4_ADDRESS& address) {
  return std::all_of(address.Addr, address.Addr + 4, [](UINT8 b) { return b == 0; });
}

void EFIAPI TokenWait::NoteDone(EFI_EVENT, void* context) { *static_cast<volatile BOOLEAN*>(context) = TRUE; }

EFI_STATUS TokenWait::Arm(UINT64 units) {
  EFI_STATUS status = BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, NoteDone,
                                                 const_cast<BOOLEAN*>(&done_), event_.OutParam());
  if (!EFI_ERROR(status))
    status = BootServices().CreateEvent(EVT_TIMER, TPL_CALLBACK, nullptr, nullptr, deadline_.OutParam());
  if (!EFI_ERROR(status)) status = BootServices().SetTimer(deadline_.Get(), TimerRelative, units);
  return status;
}

bool TokenWait::Expired() const { return BootServices().CheckEvent(deadline_.Get()) == EFI_SUCCESS; }

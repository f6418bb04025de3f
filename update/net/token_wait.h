// What the stack's UDP and TCP children share: addresses in the firmware's
// form, and the wait for one completion token with a deadline.
#pragma once

#include "platform/owned.h"
#include "platform/uefi/ip4_address.h"
#include "update/net/wire.h"

EFI_IPv4_ADDRESS ToEfiAddress(const Ipv4Address& address);
bool IsZeroAddress(const EFI_IPv4_ADDRESS& address);

// The token's own event, signalled when the child completes it, and the
// deadline. The caller puts `Event()` into its token before queuing it; the
// token's memory must outlive the wait or be cancelled at the deadline.
class TokenWait {
 public:
  // Creates both events and starts the deadline `units` of 100 ns away.
  [[nodiscard]] EFI_STATUS Arm(UINT64 units);
  EFI_EVENT Event() const { return event_.Get(); }
  bool Done() const { return done_ != FALSE; }
  bool Expired() const;

 private:
  static void EFIAPI NoteDone(EFI_EVENT event, void* context);

  volatile BOOLEAN done_ = FALSE;
  ScopedEvent event_;
  ScopedEvent deadline_;
};

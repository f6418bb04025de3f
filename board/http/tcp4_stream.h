// The board's TCP connection to the update server, on the firmware's TCP4
// with the card's configured address. Every wait has a deadline and gives
// EFI_TIMEOUT, so a silent server cannot hold the board; the waits poll at
// the caller's priority, which lets the progress box's timer run.
#pragma once

#include "board/http/byte_stream.h"
#include "platform/owned.h"
#include "platform/uefi/service_binding.h"
#include "platform/uefi/tcp4.h"

class Tcp4Stream final : public ByteStream {
 public:
  Tcp4Stream() = default;
  ~Tcp4Stream();

  // Connects to the server from the first card whose stack has an address
  // and reaches it.
  [[nodiscard]] EFI_STATUS Connect(const EFI_IPv4_ADDRESS& server, UINT16 port);
  [[nodiscard]] EFI_STATUS Send(ByteSpan bytes, UINTN* sent) override;
  [[nodiscard]] EFI_STATUS Receive(std::span<UINT8> buffer, UINTN* received) override;

 private:
  [[nodiscard]] EFI_STATUS ConnectFrom(EFI_HANDLE card, const EFI_IPv4_ADDRESS& server, UINT16 port);
  [[nodiscard]] EFI_STATUS ConfigureWhenMapped(EFI_TCP4_CONFIG_DATA& config);
  [[nodiscard]] EFI_STATUS Wait(EFI_TCP4_COMPLETION_TOKEN& token, UINT64 units);
  void Release();

  EFI_SERVICE_BINDING_PROTOCOL* binding_ = nullptr;
  EFI_HANDLE child_ = nullptr;
  EFI_TCP4_PROTOCOL* tcp_ = nullptr;
  bool connected_ = false;
};

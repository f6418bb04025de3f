// The PPPoE link on a managed-network child of one card: frames out through
// MNP transmit tokens that free themselves, frames in through one receive
// token that is re-armed after each frame, the half-second timer that drives
// retries and deadlines, and the waits of discovery and the PPP set-up.
#pragma once

#include <optional>

#include "platform/board/pppoe_data.h"
#include "platform/uefi/managed_network.h"
#include "update/net/net_child.h"
#include "update/net/pppoe_link.h"

inline constexpr UINT64 kPppoeTimerUnits = 5'000'000;  // 0.5 s in 100 ns units
inline constexpr UINT64 kPppoeTickMs = 500;
inline constexpr UINT16 kPppoeMru = 1492;

class MnpFrameSink final : public FrameSink {
 public:
  void Attach(EFI_MANAGED_NETWORK_PROTOCOL* mnp, UINT32 headerSize) {
    mnp_ = mnp;
    headerSize_ = headerSize;
  }
  bool Send(ByteSpan frame) override;

 private:
  EFI_MANAGED_NETWORK_PROTOCOL* mnp_ = nullptr;
  UINT32 headerSize_ = 0;
};

class PppoeClient {
 public:
  PppoeClient() = default;
  PppoeClient(const PppoeClient&) = delete;
  ~PppoeClient() { IgnoreStatus(Stop()); }

  [[nodiscard]] EFI_STATUS Init(EFI_HANDLE agent, EFI_HANDLE controller, const PppLogin& login);
  [[nodiscard]] EFI_STATUS Discovery();
  [[nodiscard]] EFI_STATUS Session(Ipv4Address& local, Ipv4Address& dns);
  [[nodiscard]] EFI_STATUS Stop();

  const PppoeLink* Link() const { return link_ ? &*link_ : nullptr; }

 private:
  static void EFIAPI OnTimer(EFI_EVENT, void* context);
  static void EFIAPI OnReceive(EFI_EVENT, void* context);
  EFI_STATUS ConfigureFilter(UINT16 etherType);
  EFI_STATUS ArmReceive();
  void TakeFrame();
  EFI_STATUS Publish();

  EFI_HANDLE agent_ = nullptr;
  NetChild mnpChild_;
  EFI_MANAGED_NETWORK_PROTOCOL* mnp_ = nullptr;
  MnpFrameSink sink_;
  std::optional<PppoeLink> link_;
  std::array<char, kLoginCapacity> name_{};
  std::array<char, kLoginCapacity> password_{};
  EFI_MANAGED_NETWORK_CONFIG_DATA config_{};
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN receive_{};
  ScopedEvent receiveEvent_;
  ScopedEvent timer_;
  bool receiving_ = false;
  UINT64 ticks_ = 0;
  NorvPppoeData* published_ = nullptr;
};

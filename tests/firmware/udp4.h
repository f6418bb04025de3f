// A network card's UDP4 service for the fake: children that answer each
// datagram sent with what a scripted server replies, hand replies out as
// receive data that must be recycled, keep a receive queued while the server
// is silent, and record the configuration and routes they were given.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/uefi/service_binding.h"
#include "platform/uefi/udp4.h"

class FakeUdp4 {
 public:
  // The server's reply to one datagram; empty when it stays silent.
  using Server = std::function<std::vector<UINT8>(const std::vector<UINT8>& datagram)>;

  FakeUdp4();
  ~FakeUdp4();
  FakeUdp4(const FakeUdp4&) = delete;
  FakeUdp4& operator=(const FakeUdp4&) = delete;

  EFI_HANDLE Card() const { return card_; }
  Server Reply;
  UINT16 ChosenPort = 49152;

  UINTN LiveChildren() const { return children_.size(); }
  const std::vector<std::vector<UINT8>>& Sent() const { return sent_; }
  const EFI_UDP4_CONFIG_DATA& Config() const { return config_; }
  const std::vector<EFI_IP4_ROUTE_TABLE>& Routes() const { return routes_; }
  UINTN Cancelled() const { return cancelled_; }
  UINTN Unrecycled() const { return replies_.size(); }

 private:
  struct Child;
  struct Delivery;

  static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle);
  static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle);
  static EFI_STATUS EFIAPI GetModeData(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config, void*, void*, void*);
  static EFI_STATUS EFIAPI Configure(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config);
  static EFI_STATUS EFIAPI AddRoute(EFI_UDP4_PROTOCOL* self, BOOLEAN remove, EFI_IPv4_ADDRESS* subnet,
                                    EFI_IPv4_ADDRESS* mask, EFI_IPv4_ADDRESS* gateway);
  static EFI_STATUS EFIAPI Transmit(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token);
  static EFI_STATUS EFIAPI Receive(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token);
  static EFI_STATUS EFIAPI Cancel(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token);
  static EFI_STATUS EFIAPI Poll(EFI_UDP4_PROTOCOL* self);
  static void EFIAPI Recycle(EFI_EVENT event, void* context);
  void Deliver(Child& child);

  struct Binding {
    EFI_SERVICE_BINDING_PROTOCOL Protocol;
    FakeUdp4* Owner;
  } binding_;
  EFI_HANDLE card_ = nullptr;
  std::vector<std::unique_ptr<Child>> children_;
  std::vector<std::unique_ptr<Delivery>> replies_;
  std::vector<std::vector<UINT8>> sent_;
  std::vector<std::vector<UINT8>> pending_;
  EFI_UDP4_CONFIG_DATA config_{};
  std::vector<EFI_IP4_ROUTE_TABLE> routes_;
  UINTN cancelled_ = 0;
};

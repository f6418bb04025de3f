// A network card's managed network for the fake: children that hand every
// frame the client sends to a scripted station, deliver that station's
// frames of the configured EtherType to the queued receive token when the
// client polls, and count receive buffers that were never recycled.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/uefi/managed_network.h"
#include "platform/uefi/service_binding.h"

class FakeManagedNetwork {
 public:
  using Frame = std::vector<UINT8>;
  // The frames the station answers one frame with.
  using Station = std::function<std::vector<Frame>(const Frame& sent)>;

  FakeManagedNetwork();
  ~FakeManagedNetwork();
  FakeManagedNetwork(const FakeManagedNetwork&) = delete;
  FakeManagedNetwork& operator=(const FakeManagedNetwork&) = delete;

  EFI_HANDLE Card() const { return card_; }
  Station Peer;
  UINT8 Mac[6] = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};

  void Inject(Frame frame) { pending_.push_back(std::move(frame)); }
  const std::vector<Frame>& Sent() const { return sent_; }
  UINTN LiveChildren() const { return children_.size(); }
  UINTN Unrecycled() const { return deliveries_.size(); }
  UINT16 Filter() const { return config_.ProtocolTypeFilter; }

 private:
  struct Child;
  struct Delivery;

  static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle);
  static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle);
  static EFI_STATUS EFIAPI GetModeData(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config,
                                       EFI_SIMPLE_NETWORK_MODE* mode);
  static EFI_STATUS EFIAPI Configure(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config);
  static EFI_STATUS EFIAPI Transmit(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  static EFI_STATUS EFIAPI Receive(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  static EFI_STATUS EFIAPI Cancel(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  static EFI_STATUS EFIAPI Poll(EFI_MANAGED_NETWORK_PROTOCOL* self);
  static void EFIAPI Recycle(EFI_EVENT event, void* context);
  void Deliver(Child& child);

  struct Binding {
    EFI_SERVICE_BINDING_PROTOCOL Protocol;
    FakeManagedNetwork* Owner;
  } binding_;
  EFI_HANDLE card_ = nullptr;
  std::vector<std::unique_ptr<Child>> children_;
  std::vector<std::unique_ptr<Delivery>> deliveries_;
  std::vector<Frame> sent_;
  std::deque<Frame> pending_;
  EFI_MANAGED_NETWORK_CONFIG_DATA config_{};
};

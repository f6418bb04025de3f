/*
 * Plays a card's managed network in memory. The constructor publishes a service binding on the
 * card's handle, and a child created through it gets a protocol on a handle of its own. A
 * transmitted frame goes to the scripted peer, whose replies wait in a queue shared by the
 * children; a receive only parks its token, and polling is what matches the two. Delivered buffers
 * belong to the card until the client signals their recycle event. The static entries cast the
 * protocol pointer back to its enclosing struct, so the protocol must stay the first member there.
 */
#include "tests/firmware/managed_network.h"

#include <algorithm>
#include <utility>

#include "platform/services.h"

struct FakeManagedNetwork::Child {
  EFI_MANAGED_NETWORK_PROTOCOL Protocol;
  FakeManagedNetwork* Owner;
  EFI_HANDLE Handle = nullptr;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN* QueuedReceive = nullptr;
};

// Data holds raw pointers into Bytes, so the two live and die together; Owner lets Recycle find
// the list to remove itself from.
struct FakeManagedNetwork::Delivery {
  EFI_MANAGED_NETWORK_RECEIVE_DATA Data{};
  Frame Bytes;
  FakeManagedNetwork* Owner = nullptr;
};

namespace {

// Ethernet header: 6 bytes destination, 6 bytes source, 2 bytes EtherType.
constexpr UINTN kHeader = 14;

FakeManagedNetwork::Frame Gather(const EFI_MANAGED_NETWORK_TRANSMIT_DATA& data) {
  FakeManagedNetwork::Frame frame;
  for (UINT16 i = 0; i < data.FragmentCount; ++i) {
    const auto* bytes = static_cast<const UINT8*>(data.FragmentTable[i].FragmentBuffer);
    frame.insert(frame.end(), bytes, bytes + data.FragmentTable[i].FragmentLength);
  }
  return frame;
}

}  // namespace

FakeManagedNetwork::FakeManagedNetwork() : binding_{{CreateChild, DestroyChild}, this} {
  IgnoreStatus(BootServices().InstallProtocolInterface(&card_, &EFI_MANAGED_NETWORK_SERVICE_BINDING_GUID,
                                                       EFI_NATIVE_INTERFACE, &binding_.Protocol));
}

FakeManagedNetwork::~FakeManagedNetwork() {
  // Buffers the client never recycled still own an open event, and Recycle would have been the one
  // to close it.
  for (auto& delivery : deliveries_) IgnoreStatus(BootServices().CloseEvent(delivery->Data.RecycleEvent));
  IgnoreStatus(
      BootServices().UninstallProtocolInterface(card_, &EFI_MANAGED_NETWORK_SERVICE_BINDING_GUID, &binding_.Protocol));
}

EFI_STATUS FakeManagedNetwork::CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle) {
  FakeManagedNetwork& owner = *reinterpret_cast<Binding*>(self)->Owner;
  // The two null slots are the multicast services, which this fake does not provide.
  auto child = std::make_unique<Child>(
      Child{{GetModeData, Configure, nullptr, nullptr, Transmit, Receive, Cancel, Poll}, &owner});
  const EFI_STATUS status = BootServices().InstallProtocolInterface(&child->Handle, &EFI_MANAGED_NETWORK_PROTOCOL_GUID,
                                                                    EFI_NATIVE_INTERFACE, &child->Protocol);
  if (EFI_ERROR(status)) return status;
  *handle = child->Handle;
  // Moving the unique_ptr leaves the Child where it is, which matters because its address is
  // already published as the interface.
  owner.children_.push_back(std::move(child));
  return EFI_SUCCESS;
}

EFI_STATUS FakeManagedNetwork::DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle) {
  FakeManagedNetwork& owner = *reinterpret_cast<Binding*>(self)->Owner;
  auto found = std::ranges::find_if(owner.children_, [&](const auto& child) { return child->Handle == handle; });
  if (found == owner.children_.end()) return EFI_INVALID_PARAMETER;
  if ((*found)->QueuedReceive != nullptr) return EFI_ACCESS_DENIED;  // the client must cancel first
  const EFI_STATUS status =
      BootServices().UninstallProtocolInterface(handle, &EFI_MANAGED_NETWORK_PROTOCOL_GUID, &(*found)->Protocol);
  // A refused uninstall leaves the interface published, so the child must stay alive.
  if (EFI_ERROR(status)) return status;
  owner.children_.erase(found);
  return EFI_SUCCESS;
}

EFI_STATUS FakeManagedNetwork::GetModeData(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config,
                                           EFI_SIMPLE_NETWORK_MODE* mode) {
  FakeManagedNetwork& owner = *reinterpret_cast<Child*>(self)->Owner;
  if (config != nullptr) *config = owner.config_;
  if (mode != nullptr) {
    *mode = {};
    mode->HwAddressSize = 6;
    mode->MediaHeaderSize = kHeader;
    // Payload only: with the 14-byte header a full frame is 1514 bytes.
    mode->MaxPacketSize = 1500;
    std::copy(owner.Mac, owner.Mac + 6, mode->CurrentAddress.Addr);
  }
  return EFI_SUCCESS;
}

EFI_STATUS FakeManagedNetwork::Configure(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config) {
  if (config == nullptr) return EFI_UNSUPPORTED;
  reinterpret_cast<Child*>(self)->Owner->config_ = *config;
  return EFI_SUCCESS;
}

EFI_STATUS FakeManagedNetwork::Transmit(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                        EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
  FakeManagedNetwork& owner = *reinterpret_cast<Child*>(self)->Owner;
  const EFI_MANAGED_NETWORK_TRANSMIT_DATA& data = *token->Packet.TxData;
  if (data.HeaderLength + data.DataLength != data.FragmentTable[0].FragmentLength) return EFI_INVALID_PARAMETER;
  Frame frame = Gather(data);
  owner.sent_.push_back(frame);
  token->Status = EFI_SUCCESS;
  // The frame is recorded and the status set before the signal, so a notify function sees both.
  // Replies are only queued here and reach the client on a later Poll.
  IgnoreStatus(BootServices().SignalEvent(token->Event));
  if (owner.Peer) {
    for (Frame& reply : owner.Peer(frame)) owner.pending_.push_back(std::move(reply));
  }
  return EFI_SUCCESS;
}

EFI_STATUS FakeManagedNetwork::Receive(EFI_MANAGED_NETWORK_PROTOCOL* self,
                                       EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
  Child& child = *reinterpret_cast<Child*>(self);
  if (child.QueuedReceive != nullptr) return EFI_ACCESS_DENIED;
  child.QueuedReceive = token;
  return EFI_SUCCESS;
}

EFI_STATUS FakeManagedNetwork::Cancel(EFI_MANAGED_NETWORK_PROTOCOL* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) {
  Child& child = *reinterpret_cast<Child*>(self);
  // A null token cancels whatever is queued; a token other than the queued one is not found.
  if (child.QueuedReceive == nullptr || (token != nullptr && token != child.QueuedReceive)) return EFI_NOT_FOUND;
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN* queued = std::exchange(child.QueuedReceive, nullptr);
  queued->Status = EFI_ABORTED;
  IgnoreStatus(BootServices().SignalEvent(queued->Event));
  return EFI_SUCCESS;
}

EFI_STATUS FakeManagedNetwork::Poll(EFI_MANAGED_NETWORK_PROTOCOL* self) {
  Child& child = *reinterpret_cast<Child*>(self);
  IgnoreStatus(BootServices().Stall(1000));
  child.Owner->Deliver(child);
  return EFI_SUCCESS;
}

// Frames that are too short or of another type are dropped for good. A delivery empties the token
// slot and so ends the loop, unless the client queued a new token from its notify function.
void FakeManagedNetwork::Deliver(Child& child) {
  while (child.QueuedReceive != nullptr && !pending_.empty()) {
    Frame frame = std::move(pending_.front());
    pending_.pop_front();
    if (frame.size() < kHeader) continue;
    // The EtherType is big-endian on the wire: bytes 0x08 0x06 give 0x0806.
    const auto type = static_cast<UINT16>((frame[12] << 8) | frame[13]);
    if (type != config_.ProtocolTypeFilter) continue;  // the card filters by EtherType
    auto delivery = std::make_unique<Delivery>();
    delivery->Bytes = std::move(frame);
    delivery->Owner = this;
    if (EFI_ERROR(BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Recycle, delivery.get(),
                                             &delivery->Data.RecycleEvent))) {
      return;
    }
    EFI_MANAGED_NETWORK_RECEIVE_DATA& data = delivery->Data;
    // A 60-byte frame reports 60 bytes of packet and 46 of data, with PacketData at offset 14.
    data.PacketLength = static_cast<UINT32>(delivery->Bytes.size());
    data.HeaderLength = kHeader;
    data.AddressLength = 6;
    data.DataLength = static_cast<UINT32>(delivery->Bytes.size() - kHeader);
    data.ProtocolType = type;
    data.DestinationAddress = delivery->Bytes.data();
    data.SourceAddress = delivery->Bytes.data() + 6;
    data.MediaHeader = delivery->Bytes.data();
    data.PacketData = delivery->Bytes.data() + kHeader;
    // The slot is emptied before the signal so that the notify function may call Receive again.
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token = std::exchange(child.QueuedReceive, nullptr);
    token->Packet.RxData = &delivery->Data;
    token->Status = EFI_SUCCESS;
    // Must precede the signal: a client may recycle from its notify function, and Recycle searches
    // this list.
    deliveries_.push_back(std::move(delivery));
    IgnoreStatus(BootServices().SignalEvent(token->Event));
  }
}

void EFIAPI FakeManagedNetwork::Recycle(EFI_EVENT event, void* context) {
  auto* delivery = static_cast<Delivery*>(context);
  FakeManagedNetwork& owner = *delivery->Owner;
  IgnoreStatus(BootServices().CloseEvent(event));
  // Comes last because it destroys the delivery, and with it the frame bytes the client was
  // reading.
  std::erase_if(owner.deliveries_, [delivery](const auto& owned) { return owned.get() == delivery; });
}

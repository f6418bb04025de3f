/*
 * A client obtains a child from the service binding and exchanges datagrams through it. Transmit
 * records the datagram and queues the scripted server's reply; Receive parks a token in the child;
 * both then call Deliver, which pairs the oldest reply with the parked token, so either may come
 * first. A delivered reply stays alive until the client signals its recycle event. Only the parked
 * token belongs to a child: configuration, routes, pending replies and records are shared by all
 * children of the card.
 */
#include "tests/firmware/udp4.h"

#include <algorithm>
#include <utility>

#include "platform/services.h"

// Protocol must stay the first member, because the protocol functions cast its address back to the
// child.
struct FakeUdp4::Child {
  EFI_UDP4_PROTOCOL Protocol;
  FakeUdp4* Owner;
  EFI_HANDLE Handle = nullptr;
  EFI_UDP4_COMPLETION_TOKEN* QueuedReceive = nullptr;
};

// Owns the bytes that the client's receive data points to, so it must neither move nor be freed
// before the recycle event fires.
struct FakeUdp4::Delivery {
  EFI_UDP4_RECEIVE_DATA Data{};
  std::vector<UINT8> Bytes;
  FakeUdp4* Owner = nullptr;
};

namespace {

// A template because Child is a private type that a free function cannot name; the member
// functions pass it in.
template <typename Child>
Child& Of(EFI_UDP4_PROTOCOL* self) {
  return *reinterpret_cast<Child*>(self);
}

}  // namespace

FakeUdp4::FakeUdp4() : binding_{{CreateChild, DestroyChild}, this} {
  IgnoreStatus(BootServices().InstallProtocolInterface(&card_, &EFI_UDP4_SERVICE_BINDING_PROTOCOL_GUID,
                                                       EFI_NATIVE_INTERFACE, &binding_.Protocol));
}

FakeUdp4::~FakeUdp4() {
  // Replies the client did not recycle still have an open event whose context is the reply, so it
  // is closed before the reply is freed.
  for (auto& reply : replies_) IgnoreStatus(BootServices().CloseEvent(reply->Data.RecycleSignal));
  IgnoreStatus(
      BootServices().UninstallProtocolInterface(card_, &EFI_UDP4_SERVICE_BINDING_PROTOCOL_GUID, &binding_.Protocol));
}

EFI_STATUS FakeUdp4::CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle) {
  FakeUdp4& owner = *reinterpret_cast<Binding*>(self)->Owner;
  // The null entry has no function behind it, so a client must not call it.
  auto child = std::make_unique<Child>(
      Child{{GetModeData, Configure, nullptr, AddRoute, Transmit, Receive, Cancel, Poll}, &owner});
  const EFI_STATUS status = BootServices().InstallProtocolInterface(&child->Handle, &EFI_UDP4_PROTOCOL_GUID,
                                                                    EFI_NATIVE_INTERFACE, &child->Protocol);
  // The child is freed on return, with the caller's handle and the child list unchanged.
  if (EFI_ERROR(status)) return status;
  *handle = child->Handle;
  owner.children_.push_back(std::move(child));
  return EFI_SUCCESS;
}

EFI_STATUS FakeUdp4::DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle) {
  FakeUdp4& owner = *reinterpret_cast<Binding*>(self)->Owner;
  auto found = std::ranges::find_if(owner.children_, [&](const auto& child) { return child->Handle == handle; });
  if (found == owner.children_.end()) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status =
      BootServices().UninstallProtocolInterface(handle, &EFI_UDP4_PROTOCOL_GUID, &(*found)->Protocol);
  if (EFI_ERROR(status)) return status;
  // Frees the child, so it waits until the protocol is uninstalled; if that fails, the child stays
  // listed and usable.
  owner.children_.erase(found);
  return EFI_SUCCESS;
}

EFI_STATUS FakeUdp4::GetModeData(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config, void*, void*, void*) {
  FakeUdp4& owner = *Of<Child>(self).Owner;
  *config = owner.config_;
  // Replaces whatever port was configured, as if the card had picked it: a client that asked for
  // port 0 reads back 49152 by default.
  config->StationPort = owner.ChosenPort;
  return EFI_SUCCESS;
}

EFI_STATUS FakeUdp4::Configure(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config) {
  Of<Child>(self).Owner->config_ = *config;
  return EFI_SUCCESS;
}

EFI_STATUS FakeUdp4::AddRoute(EFI_UDP4_PROTOCOL* self, BOOLEAN remove, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask,
                              EFI_IPv4_ADDRESS* gateway) {
  if (remove) return EFI_UNSUPPORTED;
  Of<Child>(self).Owner->routes_.push_back({*subnet, *mask, *gateway});
  return EFI_SUCCESS;
}

EFI_STATUS FakeUdp4::Transmit(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
  Child& child = Of<Child>(self);
  FakeUdp4& owner = *child.Owner;
  std::vector<UINT8> datagram;
  const EFI_UDP4_TRANSMIT_DATA& data = *token->Packet.TxData;
  // Fragments are joined in table order, so pieces of 8 and 12 bytes are recorded as one datagram
  // of 20.
  for (UINT32 i = 0; i < data.FragmentCount; ++i) {
    const auto* bytes = static_cast<const UINT8*>(data.FragmentTable[i].FragmentBuffer);
    datagram.insert(datagram.end(), bytes, bytes + data.FragmentTable[i].FragmentLength);
  }
  owner.sent_.push_back(datagram);
  if (owner.Reply) {
    auto reply = owner.Reply(datagram);
    // An empty reply means silence and is not queued, which leaves a parked receive waiting.
    if (!reply.empty()) owner.pending_.push_back(std::move(reply));
  }
  // Set before the signal, since the event's callback may read the status at once.
  token->Status = EFI_SUCCESS;
  IgnoreStatus(BootServices().SignalEvent(token->Event));
  owner.Deliver(child);
  return EFI_SUCCESS;
}

EFI_STATUS FakeUdp4::Receive(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
  Child& child = Of<Child>(self);
  // A child holds one receive at a time; another is refused until the first completes or is
  // cancelled.
  if (child.QueuedReceive != nullptr) return EFI_ACCESS_DENIED;
  child.QueuedReceive = token;
  child.Owner->Deliver(child);
  return EFI_SUCCESS;
}

void FakeUdp4::Deliver(Child& child) {
  if (child.QueuedReceive == nullptr || pending_.empty()) return;
  auto reply = std::make_unique<Delivery>();
  reply->Bytes = std::move(pending_.front());
  pending_.erase(pending_.begin());
  reply->Owner = this;
  // The event's context is the reply's heap address, which stays the same when ownership moves
  // into the list below.
  if (EFI_ERROR(BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Recycle, reply.get(),
                                           &reply->Data.RecycleSignal))) {
    return;
  }
  reply->Data.DataLength = static_cast<UINT32>(reply->Bytes.size());
  reply->Data.FragmentCount = 1;
  reply->Data.FragmentTable[0] = {static_cast<UINT32>(reply->Bytes.size()), reply->Bytes.data()};
  // The token is unparked before its event is signalled, so a callback can queue the next receive
  // straight away.
  EFI_UDP4_COMPLETION_TOKEN* token = std::exchange(child.QueuedReceive, nullptr);
  token->Packet.RxData = &reply->Data;
  token->Status = EFI_SUCCESS;
  // Must be listed before the signal: a callback may recycle the reply at once, and Recycle looks
  // for it here.
  replies_.push_back(std::move(reply));
  IgnoreStatus(BootServices().SignalEvent(token->Event));
}

EFI_STATUS FakeUdp4::Cancel(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
  Child& child = Of<Child>(self);
  // A null token cancels whatever is parked; any other must be the parked one.
  if (child.QueuedReceive == nullptr || (token != nullptr && token != child.QueuedReceive)) return EFI_NOT_FOUND;
  child.QueuedReceive->Status = EFI_ABORTED;
  IgnoreStatus(BootServices().SignalEvent(child.QueuedReceive->Event));
  child.QueuedReceive = nullptr;
  ++child.Owner->cancelled_;
  return EFI_SUCCESS;
}

// Each call takes 1000 microseconds, so a 50 ms deadline is reached after 50 polls. Nothing is
// delivered here.
EFI_STATUS FakeUdp4::Poll(EFI_UDP4_PROTOCOL* self) {
  // Time passes while the client polls, so that its deadline can come.
  return BootServices().Stall(1000);
}

// Erasing the entry frees the bytes, so the client must be done with the receive data before it
// signals.
void EFIAPI FakeUdp4::Recycle(EFI_EVENT event, void* context) {
  auto* reply = static_cast<Delivery*>(context);
  FakeUdp4& owner = *reply->Owner;
  IgnoreStatus(BootServices().CloseEvent(event));
  std::erase_if(owner.replies_, [reply](const auto& owned) { return owned.get() == reply; });
}

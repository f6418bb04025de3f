#include "tests/firmware/tcp4.h"

#include <algorithm>
#include <utility>

#include "platform/services.h"

struct FakeTcp4::Child {
  EFI_TCP4_PROTOCOL Protocol;
  FakeTcp4* Owner;
  EFI_HANDLE Handle = nullptr;
  bool Configured = false;
  EFI_TCP4_COMPLETION_TOKEN* Queued = nullptr;
};

namespace {

template <typename Child>
Child& Of(EFI_TCP4_PROTOCOL* self) {
  return *reinterpret_cast<Child*>(self);
}

}  // namespace

FakeTcp4::FakeTcp4() : binding_{{CreateChild, DestroyChild}, this} {
  IgnoreStatus(BootServices().InstallProtocolInterface(&card_, &EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID,
                                                       EFI_NATIVE_INTERFACE, &binding_.Protocol));
}

FakeTcp4::~FakeTcp4() {
  IgnoreStatus(
      BootServices().UninstallProtocolInterface(card_, &EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID, &binding_.Protocol));
}

EFI_STATUS FakeTcp4::CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle) {
  FakeTcp4& owner = *reinterpret_cast<Binding*>(self)->Owner;
  auto child = std::make_unique<Child>(
      Child{{nullptr, Configure, AddRoute, Connect, nullptr, nullptr, nullptr, Close, Cancel, Poll}, &owner, nullptr});
  const EFI_STATUS status = BootServices().InstallProtocolInterface(&child->Handle, &EFI_TCP4_PROTOCOL_GUID,
                                                                    EFI_NATIVE_INTERFACE, &child->Protocol);
  if (EFI_ERROR(status)) return status;
  *handle = child->Handle;
  owner.children_.push_back(std::move(child));
  return EFI_SUCCESS;
}

EFI_STATUS FakeTcp4::DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle) {
  FakeTcp4& owner = *reinterpret_cast<Binding*>(self)->Owner;
  auto found = std::ranges::find_if(owner.children_, [&](const auto& child) { return child->Handle == handle; });
  if (found == owner.children_.end()) return EFI_INVALID_PARAMETER;
  // A child with a token still queued would later write into freed memory.
  if ((*found)->Queued != nullptr) return EFI_ACCESS_DENIED;
  const EFI_STATUS status =
      BootServices().UninstallProtocolInterface(handle, &EFI_TCP4_PROTOCOL_GUID, &(*found)->Protocol);
  if (EFI_ERROR(status)) return status;
  owner.children_.erase(found);
  return EFI_SUCCESS;
}

EFI_STATUS FakeTcp4::Configure(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONFIG_DATA* config) {
  Child& child = Of<Child>(self);
  if (config == nullptr) {
    if (child.Queued != nullptr) Abort(child);
    child.Configured = false;
    ++child.Owner->resets_;
    return EFI_SUCCESS;
  }
  child.Owner->config_ = *config;
  child.Owner->options_ = config->ControlOption != nullptr ? *config->ControlOption : EFI_TCP4_OPTION{};
  child.Owner->config_.ControlOption = nullptr;
  child.Configured = true;
  return EFI_SUCCESS;
}

EFI_STATUS FakeTcp4::AddRoute(EFI_TCP4_PROTOCOL* self, BOOLEAN remove, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask,
                              EFI_IPv4_ADDRESS* gateway) {
  FakeTcp4& owner = *Of<Child>(self).Owner;
  if (remove) return EFI_UNSUPPORTED;
  if (owner.routeCalls_++ >= owner.FailRouteAt) return EFI_OUT_OF_RESOURCES;
  owner.routes_.push_back({*subnet, *mask, *gateway});
  return EFI_SUCCESS;
}

void FakeTcp4::Finish(EFI_TCP4_COMPLETION_TOKEN& token, const std::optional<EFI_STATUS>& result, Child& child) {
  if (!result) {
    child.Queued = &token;
    return;
  }
  token.Status = *result;
  IgnoreStatus(BootServices().SignalEvent(token.Event));
}

EFI_STATUS FakeTcp4::Connect(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONNECTION_TOKEN* token) {
  Child& child = Of<Child>(self);
  if (!child.Configured) return EFI_NOT_STARTED;
  if (child.Queued != nullptr) return EFI_ACCESS_DENIED;
  Finish(token->CompletionToken, child.Owner->ConnectResult, child);
  return EFI_SUCCESS;
}

EFI_STATUS FakeTcp4::Close(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CLOSE_TOKEN* token) {
  Child& child = Of<Child>(self);
  if (!child.Configured) return EFI_NOT_STARTED;
  if (child.Queued != nullptr) return EFI_ACCESS_DENIED;
  ++child.Owner->closes_;
  child.Owner->abortOnClose_ = token->AbortOnClose != FALSE;
  Finish(token->CompletionToken, child.Owner->CloseResult, child);
  return EFI_SUCCESS;
}

void FakeTcp4::Abort(Child& child) {
  child.Queued->Status = EFI_ABORTED;
  IgnoreStatus(BootServices().SignalEvent(child.Queued->Event));
  child.Queued = nullptr;
}

EFI_STATUS FakeTcp4::Cancel(EFI_TCP4_PROTOCOL* self, EFI_TCP4_COMPLETION_TOKEN* token) {
  Child& child = Of<Child>(self);
  if (child.Owner->CancelRefused) return EFI_UNSUPPORTED;
  if (child.Queued == nullptr || (token != nullptr && token != child.Queued)) return EFI_NOT_FOUND;
  Abort(child);
  ++child.Owner->cancelled_;
  return EFI_SUCCESS;
}

EFI_STATUS FakeTcp4::Poll(EFI_TCP4_PROTOCOL*) {
  // Time passes while the client polls, so that its deadline can come.
  return BootServices().Stall(1000);
}

#include "update/net/net_child.h"

#include <utility>

NetChild::NetChild(NetChild&& other) noexcept
    : binding_(std::exchange(other.binding_, nullptr)),
      protocol_(other.protocol_),
      agent_(other.agent_),
      child_(std::exchange(other.child_, nullptr)),
      interface_(std::exchange(other.interface_, nullptr)) {}

EFI_STATUS NetChild::Create(EFI_HANDLE device, const EFI_GUID& binding, const EFI_GUID& protocol, EFI_HANDLE agent) {
  void* service = nullptr;
  EFI_STATUS status =
      BootServices().OpenProtocol(device, &binding, &service, agent, nullptr, EFI_OPEN_PROTOCOL_GET_PROTOCOL);
  if (EFI_ERROR(status)) return status;
  binding_ = static_cast<EFI_SERVICE_BINDING_PROTOCOL*>(service);
  protocol_ = &protocol;
  agent_ = agent;
  status = binding_->CreateChild(binding_, &child_);
  if (EFI_ERROR(status)) return status;
  if (child_ == nullptr) return EFI_LOAD_ERROR;
  status = BootServices().OpenProtocol(child_, &protocol, &interface_, agent, child_, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status)) return status;
  return interface_ == nullptr ? EFI_LOAD_ERROR : EFI_SUCCESS;
}

EFI_STATUS NetChild::Destroy() {
  if (child_ == nullptr) return EFI_SUCCESS;
  if (interface_ != nullptr) {
    const EFI_STATUS closed = BootServices().CloseProtocol(child_, protocol_, agent_, child_);
    if (EFI_ERROR(closed)) return closed;
    interface_ = nullptr;
  }
  const EFI_STATUS destroyed = binding_->DestroyChild(binding_, child_);
  child_ = nullptr;
  return destroyed;
}

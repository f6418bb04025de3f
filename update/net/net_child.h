// The child pattern of the network stack: a service binding's CreateChild,
// then the child's protocol opened by this driver; the owner closes and
// destroys it again, in that order, whatever happens in between.
#pragma once

#include "platform/owned.h"
#include "platform/uefi/service_binding.h"

class NetChild {
 public:
  NetChild() = default;
  NetChild(NetChild&& other) noexcept;
  NetChild& operator=(NetChild&&) = delete;
  NetChild(const NetChild&) = delete;
  ~NetChild() { IgnoreStatus(Destroy()); }

  // Makes the child on `device` and opens `protocol` on it for `agent`.
  [[nodiscard]] EFI_STATUS Create(EFI_HANDLE device, const EFI_GUID& binding, const EFI_GUID& protocol,
                                  EFI_HANDLE agent);
  // Closes the protocol and destroys the child; a failed close keeps the child.
  [[nodiscard]] EFI_STATUS Destroy();

  template <typename Interface>
  Interface* Get() const {
    return static_cast<Interface*>(interface_);
  }
  EFI_HANDLE Handle() const { return child_; }

 private:
  EFI_SERVICE_BINDING_PROTOCOL* binding_ = nullptr;
  const EFI_GUID* protocol_ = nullptr;
  EFI_HANDLE agent_ = nullptr;
  EFI_HANDLE child_ = nullptr;
  void* interface_ = nullptr;
};

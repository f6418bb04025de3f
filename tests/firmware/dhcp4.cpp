#include "tests/firmware/dhcp4.h"

#include <algorithm>

#include "platform/services.h"

FakeDhcp4::FakeDhcp4() : binding_{{CreateChild, DestroyChild}, this} {
  IgnoreStatus(BootServices().InstallProtocolInterface(&card_, &EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID,
                                                       EFI_NATIVE_INTERFACE, &binding_.Protocol));
}

FakeDhcp4::~FakeDhcp4() {
  for (Child* child : children_) delete child;
  IgnoreStatus(
      BootServices().UninstallProtocolInterface(card_, &EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID, &binding_.Protocol));
}

EFI_STATUS FakeDhcp4::CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle) {
  FakeDhcp4& owner = *reinterpret_cast<Binding*>(self)->Owner;
  auto* child = new Child{{GetModeData, Configure, Start, nullptr, nullptr, Stop, nullptr, nullptr, nullptr},
                          &owner,
                          nullptr,
                          owner.Script == Outcome::AlreadyBound ? EFI_DHCP4_STATE::Bound : EFI_DHCP4_STATE::Stopped};
  const EFI_STATUS status = BootServices().InstallProtocolInterface(&child->Handle, &EFI_DHCP4_PROTOCOL_GUID,
                                                                    EFI_NATIVE_INTERFACE, &child->Protocol);
  if (EFI_ERROR(status)) {
    delete child;
    return status;
  }
  owner.children_.push_back(child);
  *handle = child->Handle;
  return EFI_SUCCESS;
}

EFI_STATUS FakeDhcp4::DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle) {
  FakeDhcp4& owner = *reinterpret_cast<Binding*>(self)->Owner;
  auto found = std::ranges::find_if(owner.children_, [&](Child* child) { return child->Handle == handle; });
  if (found == owner.children_.end()) return EFI_INVALID_PARAMETER;
  // A child still opened by a driver cannot be uninstalled: the fake refuses as the firmware does.
  const EFI_STATUS status =
      BootServices().UninstallProtocolInterface(handle, &EFI_DHCP4_PROTOCOL_GUID, &(*found)->Protocol);
  if (EFI_ERROR(status)) return status;
  delete *found;
  owner.children_.erase(found);
  return EFI_SUCCESS;
}

EFI_STATUS FakeDhcp4::GetModeData(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_MODE_DATA* mode) {
  auto& child = *reinterpret_cast<Child*>(self);
  *mode = {};
  mode->State = child.State;
  mode->ConfigData.DiscoverTryCount = 4;
  if (child.State == EFI_DHCP4_STATE::Bound) {
    mode->ClientAddress = child.Owner->Client;
    mode->SubnetMask = child.Owner->Mask;
    mode->RouterAddress = child.Owner->Router;
  }
  return EFI_SUCCESS;
}

EFI_STATUS FakeDhcp4::Configure(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_CONFIG_DATA* config) {
  auto& child = *reinterpret_cast<Child*>(self);
  FakeDhcp4& owner = *child.Owner;
  ++owner.configures_;
  owner.option_.clear();
  if (config->OptionCount == 1 && config->OptionList != nullptr) {
    const EFI_DHCP4_PACKET_OPTION* option = config->OptionList[0];
    owner.option_.push_back(option->OpCode);
    owner.option_.push_back(option->Length);
    owner.option_.insert(owner.option_.end(), option->Data, option->Data + option->Length);
  }
  child.State = EFI_DHCP4_STATE::Init;
  return EFI_SUCCESS;
}

EFI_STATUS FakeDhcp4::Start(EFI_DHCP4_PROTOCOL* self, EFI_EVENT completion) {
  auto& child = *reinterpret_cast<Child*>(self);
  ++child.Owner->starts_;
  switch (child.Owner->Script) {
    case Outcome::AlreadyBound:
    case Outcome::BindsAtStart:
      child.State = EFI_DHCP4_STATE::Bound;
      return BootServices().SignalEvent(completion);
    case Outcome::CompletesUnbound:
      child.State = EFI_DHCP4_STATE::Init;
      return BootServices().SignalEvent(completion);
    case Outcome::Silent:
      child.State = EFI_DHCP4_STATE::Selecting;
      return EFI_SUCCESS;
  }
  return EFI_SUCCESS;
}

EFI_STATUS FakeDhcp4::Stop(EFI_DHCP4_PROTOCOL* self) {
  reinterpret_cast<Child*>(self)->State = EFI_DHCP4_STATE::Stopped;
  return EFI_SUCCESS;
}

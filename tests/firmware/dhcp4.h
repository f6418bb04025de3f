// A network card's DHCP4 service for the fake: a service binding on the
// card's handle whose children carry a scripted DHCP4 protocol. The script
// says whether the lease is there already, arrives at Start, never comes,
// or the process completes without one; the fake records what the client
// configured and how many children are alive.
#pragma once

#include <vector>

#include "platform/uefi/dhcp4.h"
#include "platform/uefi/service_binding.h"

class FakeDhcp4 {
 public:
  enum class Outcome { AlreadyBound, BindsAtStart, Silent, CompletesUnbound };

  FakeDhcp4();
  ~FakeDhcp4();
  FakeDhcp4(const FakeDhcp4&) = delete;
  FakeDhcp4& operator=(const FakeDhcp4&) = delete;

  EFI_HANDLE Card() const { return card_; }
  Outcome Script = Outcome::BindsAtStart;
  EFI_IPv4_ADDRESS Client = {{192, 0, 2, 10}};
  EFI_IPv4_ADDRESS Mask = {{255, 255, 255, 0}};
  EFI_IPv4_ADDRESS Router = {{192, 0, 2, 1}};

  UINTN LiveChildren() const { return children_.size(); }
  UINTN Configures() const { return configures_; }
  UINTN Starts() const { return starts_; }
  const std::vector<UINT8>& RequestedOption() const { return option_; }

 private:
  struct Child {
    EFI_DHCP4_PROTOCOL Protocol;
    FakeDhcp4* Owner;
    EFI_HANDLE Handle;
    EFI_DHCP4_STATE State;
  };
  struct Binding {
    EFI_SERVICE_BINDING_PROTOCOL Protocol;
    FakeDhcp4* Owner;
  };

  static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle);
  static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle);
  static EFI_STATUS EFIAPI GetModeData(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_MODE_DATA* mode);
  static EFI_STATUS EFIAPI Configure(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_CONFIG_DATA* config);
  static EFI_STATUS EFIAPI Start(EFI_DHCP4_PROTOCOL* self, EFI_EVENT completion);
  static EFI_STATUS EFIAPI Stop(EFI_DHCP4_PROTOCOL* self);

  Binding binding_;
  EFI_HANDLE card_ = nullptr;
  std::vector<Child*> children_;
  UINTN configures_ = 0;
  UINTN starts_ = 0;
  std::vector<UINT8> option_;
};

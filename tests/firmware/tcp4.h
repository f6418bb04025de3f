// A network card's TCP4 service for the fake: children whose connect and
// close complete with a scripted status, or never when the peer is silent,
// and that record the configuration and routes they were given.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/uefi/service_binding.h"
#include "platform/uefi/tcp4.h"

class FakeTcp4 {
 public:
  FakeTcp4();
  ~FakeTcp4();
  FakeTcp4(const FakeTcp4&) = delete;
  FakeTcp4& operator=(const FakeTcp4&) = delete;

  EFI_HANDLE Card() const { return card_; }
  // How the peer answers; nothing means it stays silent.
  std::optional<EFI_STATUS> ConnectResult = EFI_SUCCESS;
  std::optional<EFI_STATUS> CloseResult = EFI_SUCCESS;
  // The status of the next route added, from the `FailRouteAt`-th one on.
  UINTN FailRouteAt = ~UINTN{0};
  // A stack that cannot cancel a pending token; a reset still flushes it.
  bool CancelRefused = false;

  UINTN LiveChildren() const { return children_.size(); }
  const EFI_TCP4_CONFIG_DATA& Config() const { return config_; }
  const EFI_TCP4_OPTION& Options() const { return options_; }
  const std::vector<EFI_IP4_ROUTE_TABLE>& Routes() const { return routes_; }
  UINTN Cancelled() const { return cancelled_; }
  UINTN Resets() const { return resets_; }
  UINTN Closes() const { return closes_; }
  bool LastCloseAborts() const { return abortOnClose_; }

 private:
  struct Child;

  static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle);
  static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle);
  static EFI_STATUS EFIAPI Configure(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONFIG_DATA* config);
  static EFI_STATUS EFIAPI AddRoute(EFI_TCP4_PROTOCOL* self, BOOLEAN remove, EFI_IPv4_ADDRESS* subnet,
                                    EFI_IPv4_ADDRESS* mask, EFI_IPv4_ADDRESS* gateway);
  static EFI_STATUS EFIAPI Connect(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONNECTION_TOKEN* token);
  static EFI_STATUS EFIAPI Close(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CLOSE_TOKEN* token);
  static EFI_STATUS EFIAPI Cancel(EFI_TCP4_PROTOCOL* self, EFI_TCP4_COMPLETION_TOKEN* token);
  static EFI_STATUS EFIAPI Poll(EFI_TCP4_PROTOCOL* self);
  static void Abort(Child& child);
  static void Finish(EFI_TCP4_COMPLETION_TOKEN& token, const std::optional<EFI_STATUS>& result, Child& child);

  struct Binding {
    EFI_SERVICE_BINDING_PROTOCOL Protocol;
    FakeTcp4* Owner;
  } binding_;
  EFI_HANDLE card_ = nullptr;
  std::vector<std::unique_ptr<Child>> children_;
  EFI_TCP4_CONFIG_DATA config_{};
  EFI_TCP4_OPTION options_{};
  std::vector<EFI_IP4_ROUTE_TABLE> routes_;
  UINTN routeCalls_ = 0;
  UINTN cancelled_ = 0;
  UINTN resets_ = 0;
  UINTN closes_ = 0;
  bool abortOnClose_ = true;
};

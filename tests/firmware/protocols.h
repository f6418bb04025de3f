// The handle and protocol database: installation, lookup, open records and
// protocol notifications, with the rules and status codes of real firmware.
// A driver that holds a protocol open BY_DRIVER keeps it from being
// uninstalled or reinstalled; the fake has no drivers to disconnect, so it
// answers EFI_ACCESS_DENIED there.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/uefi/system_table.h"
#include "tests/firmware/events.h"
#include "tests/firmware/fault_log.h"
#include "tests/firmware/pool.h"

class FakeProtocols {
 public:
  struct ConnectCall {
    EFI_HANDLE controller;
    bool recursive;
  };
  using ConnectHandler = std::function<EFI_STATUS(EFI_HANDLE controller, bool recursive)>;

  FakeProtocols(FaultLog& faults, FakePool& pool, FakeEvents& events);
  ~FakeProtocols();
  FakeProtocols(const FakeProtocols&) = delete;
  FakeProtocols& operator=(const FakeProtocols&) = delete;

  void Install(EFI_BOOT_SERVICES& services);

  bool IsHandle(EFI_HANDLE handle) const;
  UINTN HandleCount() const { return handles_.size(); }
  void* Interface(EFI_HANDLE handle, const EFI_GUID& protocol) const;
  std::vector<EFI_HANDLE> HandlesWith(const EFI_GUID& protocol) const;
  const std::vector<ConnectCall>& ConnectCalls() const { return connects_; }
  const std::vector<EFI_HANDLE>& DisconnectCalls() const { return disconnects_; }
  // Decides what ConnectController answers, and may install what a driver would.
  void SetConnectHandler(ConnectHandler handler) { connect_handler_ = std::move(handler); }

  EFI_STATUS InstallProtocolInterface(EFI_HANDLE* handle, const EFI_GUID* protocol, void* interface);
  EFI_STATUS UninstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* protocol, void* interface);
  EFI_STATUS ReinstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* protocol, void* oldInterface,
                                        void* newInterface);
  EFI_STATUS InstallMultiple(EFI_HANDLE* handle, std::span<const std::pair<const EFI_GUID*, void*>> pairs);
  EFI_STATUS UninstallMultiple(EFI_HANDLE handle, std::span<const std::pair<const EFI_GUID*, void*>> pairs);
  EFI_STATUS HandleProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface);
  EFI_STATUS OpenProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface, EFI_HANDLE agent,
                          EFI_HANDLE controller, UINT32 attributes);
  EFI_STATUS CloseProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent, EFI_HANDLE controller);
  EFI_STATUS OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID* protocol,
                                     EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, UINTN* count);
  EFI_STATUS ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** protocols, UINTN* count);
  EFI_STATUS RegisterProtocolNotify(const EFI_GUID* protocol, EFI_EVENT event, void** registration);
  EFI_STATUS LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key, UINTN* bufferSize,
                          EFI_HANDLE* buffer);
  EFI_STATUS LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key, UINTN* count,
                                EFI_HANDLE** buffer);
  EFI_STATUS LocateProtocol(const EFI_GUID* protocol, void* registration, void** interface);
  EFI_STATUS LocateDevicePath(const EFI_GUID* protocol, EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* device);
  EFI_STATUS ConnectController(EFI_HANDLE controller, bool recursive);
  EFI_STATUS DisconnectController(EFI_HANDLE controller);

 private:
  struct Installed {
    EFI_GUID guid;
    void* interface;
    UINT64 order;
    std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> opens;
  };
  struct Handle {
    std::vector<std::unique_ptr<Installed>> protocols;
  };
  struct Registration {
    EFI_GUID guid;
    EFI_EVENT event;
    std::deque<Handle*> fresh;
  };

  Handle* FindHandle(EFI_HANDLE handle) const;
  Installed* FindOn(Handle& handle, const EFI_GUID& guid) const;
  Registration* FindRegistration(void* key) const;
  void NotifyInstalled(Handle& handle, const EFI_GUID& guid);
  void ForgetHandleIfEmpty(Handle* handle);
  void DropEvent(EFI_EVENT event);
  bool HeldByDriver(const Installed& installed) const;
  EFI_STATUS CheckOpenConflicts(Installed& installed, EFI_HANDLE agent, UINT32 attributes) const;
  std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key,
                                 EFI_STATUS& status) const;
  bool HasDuplicatePath(std::span<const std::pair<const EFI_GUID*, void*>> pairs) const;

  FaultLog& faults_;
  FakePool& pool_;
  FakeEvents& events_;
  std::vector<std::unique_ptr<Handle>> handles_;
  std::vector<std::unique_ptr<Registration>> registrations_;
  std::vector<ConnectCall> connects_;
  std::vector<EFI_HANDLE> disconnects_;
  ConnectHandler connect_handler_;
  UINT64 installCounter_ = 0;
};

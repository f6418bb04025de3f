/*
 * Keeps a handle database in memory and answers the protocol boot services from it. Install points
 * the services table at thunks, which forward to the one current object. A handle is the address
 * of an entry in handles_; the entry lists its installed protocols, each with its interface,
 * install number and open records. Handles from callers are looked up by address before use, so
 * unknown ones are refused. Installing feeds the notify registrations, open records decide whether
 * an uninstall is allowed, and removing the last protocol destroys the handle.
 */
#include "tests/firmware/protocols.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "platform/uefi/device_path.h"
#include "tests/firmware/device_path_walk.h"

namespace {

// Boot services carry no context argument, so the thunks reach the object through this pointer. It
// is null once the object is destroyed, and a newly constructed object takes it over.
FakeProtocols* current = nullptr;

using Pairs = std::vector<std::pair<const EFI_GUID*, void*>>;

// Reads GUID and interface alternately until a null GUID, so the caller's list must end with one.
// A null interface is an ordinary value and does not end the list.
Pairs TakePairs(va_list args) {
  Pairs pairs;
  while (const auto* guid = va_arg(args, const EFI_GUID*)) pairs.emplace_back(guid, va_arg(args, void*));
  return pairs;
}

EFI_STATUS EFIAPI InstallThunk(EFI_HANDLE* handle, const EFI_GUID* protocol, EFI_INTERFACE_TYPE type, void* interface) {
  // The native interface type is the only one accepted; the database does not store the type.
  if (type != EFI_NATIVE_INTERFACE) return EFI_INVALID_PARAMETER;
  return current->InstallProtocolInterface(handle, protocol, interface);
}
EFI_STATUS EFIAPI UninstallThunk(EFI_HANDLE handle, const EFI_GUID* protocol, void* interface) {
  return current->UninstallProtocolInterface(handle, protocol, interface);
}
EFI_STATUS EFIAPI ReinstallThunk(EFI_HANDLE handle, const EFI_GUID* protocol, void* oldInterface, void* newInterface) {
  return current->ReinstallProtocolInterface(handle, protocol, oldInterface, newInterface);
}
EFI_STATUS EFIAPI InstallMultipleThunk(EFI_HANDLE* handle, ...) {
  va_list args;
  va_start(args, handle);
  // The variable arguments become a plain list here, because InstallMultiple walks its pairs a
  // second time, backwards, when it has to undo.
  const Pairs pairs = TakePairs(args);
  va_end(args);
  return current->InstallMultiple(handle, pairs);
}
EFI_STATUS EFIAPI UninstallMultipleThunk(EFI_HANDLE handle, ...) {
  va_list args;
  va_start(args, handle);
  const Pairs pairs = TakePairs(args);
  va_end(args);
  return current->UninstallMultiple(handle, pairs);
}
EFI_STATUS EFIAPI HandleProtocolThunk(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface) {
  return current->HandleProtocol(handle, protocol, interface);
}
EFI_STATUS EFIAPI OpenProtocolThunk(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface, EFI_HANDLE agent,
                                    EFI_HANDLE controller, UINT32 attributes) {
  return current->OpenProtocol(handle, protocol, interface, agent, controller, attributes);
}
EFI_STATUS EFIAPI CloseProtocolThunk(EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent,
                                     EFI_HANDLE controller) {
  return current->CloseProtocol(handle, protocol, agent, controller);
}
EFI_STATUS EFIAPI OpenInformationThunk(EFI_HANDLE handle, const EFI_GUID* protocol,
                                       EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, UINTN* count) {
  return current->OpenProtocolInformation(handle, protocol, entries, count);
}
EFI_STATUS EFIAPI ProtocolsPerHandleThunk(EFI_HANDLE handle, EFI_GUID*** protocols, UINTN* count) {
  return current->ProtocolsPerHandle(handle, protocols, count);
}
EFI_STATUS EFIAPI RegisterNotifyThunk(const EFI_GUID* protocol, EFI_EVENT event, void** registration) {
  return current->RegisterProtocolNotify(protocol, event, registration);
}
EFI_STATUS EFIAPI LocateHandleThunk(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key, UINTN* size,
                                    EFI_HANDLE* buffer) {
  return current->LocateHandle(type, protocol, key, size, buffer);
}
EFI_STATUS EFIAPI LocateHandleBufferThunk(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key,
                                          UINTN* count, EFI_HANDLE** buffer) {
  return current->LocateHandleBuffer(type, protocol, key, count, buffer);
}
EFI_STATUS EFIAPI LocateProtocolThunk(const EFI_GUID* protocol, void* registration, void** interface) {
  return current->LocateProtocol(protocol, registration, interface);
}
EFI_STATUS EFIAPI LocateDevicePathThunk(const EFI_GUID* protocol, EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* device) {
  return current->LocateDevicePath(protocol, path, device);
}
// The driver list and the remaining device path are ignored; a test sees only the controller and
// the recursive flag.
EFI_STATUS EFIAPI ConnectThunk(EFI_HANDLE controller, EFI_HANDLE*, EFI_DEVICE_PATH_PROTOCOL*, BOOLEAN recursive) {
  return current->ConnectController(controller, recursive != FALSE);
}
EFI_STATUS EFIAPI DisconnectThunk(EFI_HANDLE controller, EFI_HANDLE, EFI_HANDLE) {
  return current->DisconnectController(controller);
}

// Compares the whole value instead of testing bits, so combinations other than driver with
// exclusive are refused. BY_DRIVER | EXCLUSIVE (0x30) passes, while BY_HANDLE_PROTOCOL |
// GET_PROTOCOL (0x03) does not.
constexpr bool IsValidOpenAttribute(UINT32 attributes) {
  switch (attributes) {
    case EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL:
    case EFI_OPEN_PROTOCOL_GET_PROTOCOL:
    case EFI_OPEN_PROTOCOL_TEST_PROTOCOL:
    case EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER:
    case EFI_OPEN_PROTOCOL_BY_DRIVER:
    case EFI_OPEN_PROTOCOL_EXCLUSIVE:
    case EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE:
      return true;
    default:
      return false;
  }
}

}  // namespace

FakeProtocols::FakeProtocols(FaultLog& faults, FakePool& pool, FakeEvents& events)
    : faults_(faults), pool_(pool), events_(events) {
  current = this;
  // Closing an event drops its registrations, so none is left holding a dead event.
  events_.SetCloseListener([this](EFI_EVENT event) { DropEvent(event); });
}

FakeProtocols::~FakeProtocols() {
  // The listener captures this object, and the events object outlives it, so it must be cleared
  // here.
  events_.SetCloseListener({});
  current = nullptr;
}

// Fills in just the protocol services and leaves the rest of the table alone. The thunks work only
// while this object exists.
void FakeProtocols::Install(EFI_BOOT_SERVICES& services) {
  services.InstallProtocolInterface = InstallThunk;
  services.UninstallProtocolInterface = UninstallThunk;
  services.ReinstallProtocolInterface = ReinstallThunk;
  services.InstallMultipleProtocolInterfaces = InstallMultipleThunk;
  services.UninstallMultipleProtocolInterfaces = UninstallMultipleThunk;
  services.HandleProtocol = HandleProtocolThunk;
  services.OpenProtocol = OpenProtocolThunk;
  services.CloseProtocol = CloseProtocolThunk;
  services.OpenProtocolInformation = OpenInformationThunk;
  services.ProtocolsPerHandle = ProtocolsPerHandleThunk;
  services.RegisterProtocolNotify = RegisterNotifyThunk;
  services.LocateHandle = LocateHandleThunk;
  services.LocateHandleBuffer = LocateHandleBufferThunk;
  services.LocateProtocol = LocateProtocolThunk;
  services.LocateDevicePath = LocateDevicePathThunk;
  services.ConnectController = ConnectThunk;
  services.DisconnectController = DisconnectThunk;
}

// Compares addresses without reading through the argument, so a destroyed handle or an arbitrary
// pointer gives null instead of a bad access.
FakeProtocols::Handle* FakeProtocols::FindHandle(EFI_HANDLE handle) const {
  if (handle == nullptr) return nullptr;
  for (const auto& candidate : handles_) {
    if (candidate.get() == handle) return candidate.get();
  }
  return nullptr;
}

bool FakeProtocols::IsHandle(EFI_HANDLE handle) const { return FindHandle(handle) != nullptr; }

// The first match is the only one, because InstallProtocolInterface refuses a GUID the handle
// already has.
FakeProtocols::Installed* FakeProtocols::FindOn(Handle& handle, const EFI_GUID& guid) const {
  for (auto& installed : handle.protocols) {
    if (installed->guid == guid) return installed.get();
  }
  return nullptr;
}

// Null has three possible causes: an unknown handle, a protocol that is not installed, or one
// installed with a null interface.
void* FakeProtocols::Interface(EFI_HANDLE handle, const EFI_GUID& protocol) const {
  Handle* found = FindHandle(handle);
  if (found == nullptr) return nullptr;
  Installed* installed = FindOn(*found, protocol);
  return installed == nullptr ? nullptr : installed->interface;
}

// Tells whether an open record blocks removing or replacing the interface. Opens made by get,
// test, handle-protocol or child-controller requests do not count.
bool FakeProtocols::HeldByDriver(const Installed& installed) const {
  for (const auto& open : installed.opens) {
    if ((open.Attributes & (EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE)) != 0) return true;
  }
  return false;
}

// Destroys a handle that has lost its last protocol. The registration queues hold raw pointers to
// handles, so they are cleaned first. Callers must not touch the pointer afterwards.
void FakeProtocols::ForgetHandleIfEmpty(Handle* handle) {
  if (!handle->protocols.empty()) return;
  for (auto& registration : registrations_) std::erase(registration->fresh, handle);
  std::erase_if(handles_, [handle](const auto& owned) { return owned.get() == handle; });
}

EFI_STATUS FakeProtocols::InstallProtocolInterface(EFI_HANDLE* handle, const EFI_GUID* protocol, void* interface) {
  if (handle == nullptr || protocol == nullptr) return EFI_INVALID_PARAMETER;
  Handle* target = nullptr;
  if (*handle != nullptr) {
    target = FindHandle(*handle);
    if (target == nullptr) return EFI_INVALID_PARAMETER;
    // One handle carries a protocol at most once, even if the interface differs.
    if (FindOn(*target, *protocol) != nullptr) return EFI_INVALID_PARAMETER;
  } else {
    // A null handle asks for a new one. No refusal follows this point, so an empty handle is never
    // left behind.
    target = handles_.emplace_back(std::make_unique<Handle>()).get();
  }
  target->protocols.push_back(std::make_unique<Installed>(Installed{*protocol, interface, ++installCounter_, {}}));
  *handle = target;
  // Comes after the handle is stored for the caller, because notify functions run inside this call
  // and may look the protocol up. They may also uninstall it, so the target is not used again.
  NotifyInstalled(*target, *protocol);
  return EFI_SUCCESS;
}

EFI_STATUS FakeProtocols::UninstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* protocol, void* interface) {
  if (protocol == nullptr) return EFI_INVALID_PARAMETER;
  Handle* target = FindHandle(handle);
  if (target == nullptr) return EFI_INVALID_PARAMETER;
  Installed* installed = FindOn(*target, *protocol);
  // The interface must match as well as the GUID, so a caller cannot remove an interface it does
  // not know.
  if (installed == nullptr || installed->interface != interface) return EFI_NOT_FOUND;
  // Holders are not disconnected on the caller's behalf; they have to close the protocol first.
  if (HeldByDriver(*installed)) return EFI_ACCESS_DENIED;
  // The open records that do not block the removal disappear together with the protocol.
  std::erase_if(target->protocols, [installed](const auto& owned) { return owned.get() == installed; });
  // A registration must not hand out a handle that no longer carries its protocol. The handle may
  // live on with other protocols, so this cannot be left to ForgetHandleIfEmpty.
  for (auto& registration : registrations_) {
    if (registration->guid == *protocol) std::erase(registration->fresh, target);
  }
  ForgetHandleIfEmpty(target);
  return EFI_SUCCESS;
}

EFI_STATUS FakeProtocols::ReinstallProtocolInterface(EFI_HANDLE handle, const EFI_GUID* protocol, void* oldInterface,
                                                     void* newInterface) {
  if (protocol == nullptr) return EFI_INVALID_PARAMETER;
  Handle* target = FindHandle(handle);
  if (target == nullptr) return EFI_INVALID_PARAMETER;
  Installed* installed = FindOn(*target, *protocol);
  if (installed == nullptr || installed->interface != oldInterface) return EFI_NOT_FOUND;
  if (HeldByDriver(*installed)) return EFI_ACCESS_DENIED;
  // Replaced in place: the install number and the open records survive, so the handle keeps its
  // position in lookups. Registrations are told as for a new install, and a handle already fetched
  // is queued again.
  installed->interface = newInterface;
  NotifyInstalled(*target, *protocol);
  return EFI_SUCCESS;
}

// Real firmware refuses a new handle whose device path is already installed.
bool FakeProtocols::HasDuplicatePath(std::span<const std::pair<const EFI_GUID*, void*>> pairs) const {
  for (const auto& [guid, interface] : pairs) {
    if (*guid != EFI_DEVICE_PATH_PROTOCOL_GUID) continue;
    auto wanted = DevicePathBytes(static_cast<const EFI_DEVICE_PATH_PROTOCOL*>(interface));
    // A path that cannot be read is not treated as a duplicate.
    if (!wanted) return false;
    for (const auto& handle : handles_) {
      Installed* path = FindOn(*handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
      if (path == nullptr) continue;
      auto existing = DevicePathBytes(static_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path->interface));
      // Paths are compared by content, so a second copy of the same path at another address is a
      // duplicate too.
      if (existing && std::ranges::equal(*existing, *wanted)) return true;
    }
  }
  return false;
}

EFI_STATUS FakeProtocols::InstallMultiple(EFI_HANDLE* handle,
                                          std::span<const std::pair<const EFI_GUID*, void*>> pairs) {
  if (handle == nullptr) return EFI_INVALID_PARAMETER;
  // Applies only when a new handle is wanted; adding to an existing handle skips the check.
  if (*handle == nullptr && HasDuplicatePath(pairs)) return EFI_ALREADY_STARTED;
  const EFI_HANDLE original = *handle;
  for (UINTN i = 0; i < pairs.size(); ++i) {
    const EFI_STATUS status = InstallProtocolInterface(handle, pairs[i].first, pairs[i].second);
    if (!EFI_ERROR(status)) continue;
    // Undoes the installs in reverse, leaving out the pair that failed. If the third pair fails, i
    // is 2 and pairs 1 and 0 are removed; if the first fails, nothing is. A handle created by this
    // call disappears with its last protocol, which is why the caller's original value is put
    // back.
    for (UINTN undo = i; undo-- > 0;) {
      IgnoreStatus(UninstallProtocolInterface(*handle, pairs[undo].first, pairs[undo].second));
    }
    *handle = original;
    return status;
  }
  return EFI_SUCCESS;
}

// Removes the pairs in order, and on a failure reinstalls those already removed. Whatever the
// cause, the caller gets EFI_INVALID_PARAMETER.
EFI_STATUS FakeProtocols::UninstallMultiple(EFI_HANDLE handle,
                                            std::span<const std::pair<const EFI_GUID*, void*>> pairs) {
  for (UINTN i = 0; i < pairs.size(); ++i) {
    if (!EFI_ERROR(UninstallProtocolInterface(handle, pairs[i].first, pairs[i].second))) continue;
    // Put back what was taken; the handle may be gone if it emptied.
    EFI_HANDLE restored = IsHandle(handle) ? handle : nullptr;
    // If the handle is gone, the first reinstall creates a new one and the others join it through
    // restored; the caller's old value stays unknown. Reinstalled protocols get new install
    // numbers and signal their registrations again.
    for (UINTN redo = 0; redo < i; ++redo) {
      IgnoreStatus(InstallProtocolInterface(&restored, pairs[redo].first, pairs[redo].second));
    }
    return EFI_INVALID_PARAMETER;
  }
  return EFI_SUCCESS;
}

// Leaves no open record, so a lookup made this way never blocks an uninstall. The output is
// cleared when the protocol is missing, but left as it was for an unknown handle.
EFI_STATUS FakeProtocols::HandleProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface) {
  if (protocol == nullptr || interface == nullptr) return EFI_INVALID_PARAMETER;
  Handle* target = FindHandle(handle);
  if (target == nullptr) return EFI_INVALID_PARAMETER;
  Installed* installed = FindOn(*target, *protocol);
  if (installed == nullptr) {
    *interface = nullptr;
    return EFI_UNSUPPORTED;
  }
  *interface = installed->interface;
  return EFI_SUCCESS;
}

EFI_STATUS FakeProtocols::CheckOpenConflicts(Installed& installed, EFI_HANDLE agent, UINT32 attributes) const {
  const bool wantsDriver = (attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0;
  const bool wantsExclusive = (attributes & EFI_OPEN_PROTOCOL_EXCLUSIVE) != 0;
  for (const auto& open : installed.opens) {
    const bool heldExclusive = (open.Attributes & EFI_OPEN_PROTOCOL_EXCLUSIVE) != 0;
    const bool heldByDriver = (open.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER) != 0;
    // Other kinds of open never conflict with anything.
    if (!heldExclusive && !heldByDriver) continue;
    // Must come before the refusals below, or an agent repeating its own request would be denied
    // instead of told that it already holds the protocol.
    if (open.AgentHandle == agent && open.Attributes == attributes) return EFI_ALREADY_STARTED;
    if (heldExclusive && (wantsDriver || wantsExclusive)) return EFI_ACCESS_DENIED;
    if (heldByDriver && (wantsDriver || wantsExclusive)) return EFI_ACCESS_DENIED;
  }
  return EFI_SUCCESS;
}

EFI_STATUS FakeProtocols::OpenProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface, EFI_HANDLE agent,
                                       EFI_HANDLE controller, UINT32 attributes) {
  if (protocol == nullptr || !IsValidOpenAttribute(attributes)) return EFI_INVALID_PARAMETER;
  // A test request returns no interface, so it alone may pass null.
  if (interface == nullptr && attributes != EFI_OPEN_PROTOCOL_TEST_PROTOCOL) return EFI_INVALID_PARAMETER;
  Handle* target = FindHandle(handle);
  if (target == nullptr) return EFI_INVALID_PARAMETER;
  // Relies on the numeric order of the attributes: the handle, get and test requests are 1, 2 and
  // 4, child controller is 8, and the driver and exclusive values lie above. Unknown values were
  // refused earlier.
  const bool needsAgent = attributes >= EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER;
  // Exclusive on its own needs no controller; combined with by-driver it does.
  const bool needsController = needsAgent && attributes != EFI_OPEN_PROTOCOL_EXCLUSIVE;
  if (needsAgent && !IsHandle(agent)) return EFI_INVALID_PARAMETER;
  if (needsController && !IsHandle(controller)) return EFI_INVALID_PARAMETER;
  if (attributes == EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER && handle == controller) return EFI_INVALID_PARAMETER;
  Installed* installed = FindOn(*target, *protocol);
  if (installed == nullptr) {
    if (interface != nullptr) *interface = nullptr;
    return EFI_UNSUPPORTED;
  }
  const EFI_STATUS conflict = CheckOpenConflicts(*installed, agent, attributes);
  if (conflict == EFI_ACCESS_DENIED) return conflict;
  // EFI_ALREADY_STARTED is an error code, yet the interface is still delivered with it. A denied
  // request returned above without touching the output.
  if (interface != nullptr && attributes != EFI_OPEN_PROTOCOL_TEST_PROTOCOL) *interface = installed->interface;
  if (conflict == EFI_ALREADY_STARTED || attributes == EFI_OPEN_PROTOCOL_TEST_PROTOCOL) return conflict;
  // Repeating an open with the same agent, controller and attributes raises the count: two
  // identical get requests give one record with OpenCount 2. Driver and exclusive repeats ended
  // above and do not get here.
  for (auto& open : installed->opens) {
    if (open.AgentHandle == agent && open.ControllerHandle == controller && open.Attributes == attributes) {
      ++open.OpenCount;
      return EFI_SUCCESS;
    }
  }
  installed->opens.push_back({agent, controller, attributes, 1});
  return EFI_SUCCESS;
}

EFI_STATUS FakeProtocols::CloseProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent,
                                        EFI_HANDLE controller) {
  if (protocol == nullptr || !IsHandle(agent)) return EFI_INVALID_PARAMETER;
  if (controller != nullptr && !IsHandle(controller)) return EFI_INVALID_PARAMETER;
  Handle* target = FindHandle(handle);
  if (target == nullptr) return EFI_INVALID_PARAMETER;
  Installed* installed = FindOn(*target, *protocol);
  if (installed == nullptr) return EFI_NOT_FOUND;
  // One close removes all records of this agent and controller, whatever their attributes or
  // OpenCount. A null controller matches only opens recorded with a null controller.
  const UINTN removed = std::erase_if(installed->opens, [&](const auto& open) {
    return open.AgentHandle == agent && open.ControllerHandle == controller;
  });
  return removed == 0 ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS FakeProtocols::OpenProtocolInformation(EFI_HANDLE handle, const EFI_GUID* protocol,
                                                  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, UINTN* count) {
  if (protocol == nullptr || entries == nullptr || count == nullptr) return EFI_INVALID_PARAMETER;
  Handle* target = FindHandle(handle);
  if (target == nullptr) return EFI_INVALID_PARAMETER;
  Installed* installed = FindOn(*target, *protocol);
  if (installed == nullptr) return EFI_NOT_FOUND;
  const UINTN size = installed->opens.size() * sizeof(EFI_OPEN_PROTOCOL_INFORMATION_ENTRY);
  void* buffer = nullptr;
  // The caller gets a snapshot in pool memory and frees it. With no opens the count is 0, yet a
  // block is still handed out, because the pool serves zero-size requests.
  if (EFI_ERROR(pool_.AllocatePool(EfiBootServicesData, size, &buffer))) return EFI_OUT_OF_RESOURCES;
  // An empty vector may return a null data pointer, which memcpy must not be given.
  if (size != 0) std::memcpy(buffer, installed->opens.data(), size);
  *entries = static_cast<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY*>(buffer);
  *count = installed->opens.size();
  return EFI_SUCCESS;
}

EFI_STATUS FakeProtocols::ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** protocols, UINTN* count) {
  if (protocols == nullptr || count == nullptr) return EFI_INVALID_PARAMETER;
  Handle* target = FindHandle(handle);
  if (target == nullptr) return EFI_INVALID_PARAMETER;
  void* buffer = nullptr;
  const UINTN size = target->protocols.size() * sizeof(EFI_GUID*);
  if (EFI_ERROR(pool_.AllocatePool(EfiBootServicesData, size, &buffer))) return EFI_OUT_OF_RESOURCES;
  auto* guids = static_cast<EFI_GUID**>(buffer);
  // Only the array belongs to the caller. The GUIDs stay inside the database, so a pointer is
  // valid until that protocol is uninstalled; installing more protocols does not move them.
  for (UINTN i = 0; i < target->protocols.size(); ++i) guids[i] = &target->protocols[i]->guid;
  *protocols = guids;
  *count = target->protocols.size();
  return EFI_SUCCESS;
}

EFI_STATUS FakeProtocols::ConnectController(EFI_HANDLE controller, bool recursive) {
  if (!IsHandle(controller)) return EFI_INVALID_PARAMETER;
  // Recorded before the handler runs, so a call the handler fails is still listed. Unknown handles
  // are not recorded. Without a handler the call succeeds.
  connects_.push_back({controller, recursive});
  return connect_handler_ ? connect_handler_(controller, recursive) : EFI_SUCCESS;
}

// Only records the request. Open records stay, so a protocol held by a driver remains held until
// it is closed.
EFI_STATUS FakeProtocols::DisconnectController(EFI_HANDLE controller) {
  if (!IsHandle(controller)) return EFI_INVALID_PARAMETER;
  disconnects_.push_back(controller);
  return EFI_SUCCESS;
}

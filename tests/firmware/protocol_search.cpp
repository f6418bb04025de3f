// Lookups of the protocol database: by protocol, by notify registration and
// by device path, and the notifications that feed the registrations.
#include <algorithm>
#include <cstring>

#include "tests/firmware/device_path_walk.h"
#include "tests/firmware/protocols.h"

// The key is the registration's own address. It is compared and not dereferenced until it matches,
// so a stale or foreign key just yields null.
FakeProtocols::Registration* FakeProtocols::FindRegistration(void* key) const {
  for (const auto& registration : registrations_) {
    if (registration.get() == key) return registration.get();
  }
  return nullptr;
}

// Each registration hands every newly installed handle out once.
void FakeProtocols::NotifyInstalled(Handle& handle, const EFI_GUID& guid) {
  std::vector<EFI_EVENT> signals;
  for (auto& registration : registrations_) {
    if (registration->guid != guid) continue;
    // A handle still waiting to be fetched is not queued twice, for instance when its protocol is
    // reinstalled, but the event is signalled all the same.
    if (std::ranges::find(registration->fresh, &handle) == registration->fresh.end()) {
      registration->fresh.push_back(&handle);
    }
    signals.push_back(registration->event);
  }
  // A notify function may register or close; signal from a copy.
  for (EFI_EVENT event : signals) {
    // An earlier notify function in this loop may have closed a later event.
    if (events_.IsLive(event)) IgnoreStatus(events_.SignalEvent(event));
  }
}

// Runs when an event is closed, through the listener set in the constructor. The keys of the
// dropped registrations are unknown from then on.
void FakeProtocols::DropEvent(EFI_EVENT event) {
  std::erase_if(registrations_, [event](const auto& registration) { return registration->event == event; });
}

// Orders handles by when this protocol was installed on them, not by when they were created. If
// the older handle got it as install 7 and a newer one as install 3, the newer comes first.
// Install numbers are unique, so addresses never decide the order.
std::vector<EFI_HANDLE> FakeProtocols::HandlesWith(const EFI_GUID& protocol) const {
  std::vector<std::pair<UINT64, EFI_HANDLE>> found;
  for (const auto& handle : handles_) {
    if (Installed* installed = FindOn(*handle, protocol)) found.emplace_back(installed->order, handle.get());
  }
  std::ranges::sort(found);
  std::vector<EFI_HANDLE> handles;
  for (const auto& [order, handle] : found) handles.push_back(handle);
  return handles;
}

EFI_STATUS FakeProtocols::RegisterProtocolNotify(const EFI_GUID* protocol, EFI_EVENT event, void** registration) {
  if (registration == nullptr) return EFI_INVALID_PARAMETER;
  if (event == nullptr) {
    // Unregisters an earlier registration.
    Registration* existing = FindRegistration(*registration);
    if (existing == nullptr) return EFI_NOT_FOUND;
    std::erase_if(registrations_, [existing](const auto& owned) { return owned.get() == existing; });
    return EFI_SUCCESS;
  }
  if (protocol == nullptr || !events_.IsLive(event)) return EFI_INVALID_PARAMETER;
  // The caller's key is this address, so the registration is allocated separately and stays put
  // when the vector grows. Its queue starts empty: handles that already carry the protocol are not
  // reported.
  auto& added = registrations_.emplace_back(std::make_unique<Registration>(Registration{*protocol, event, {}}));
  *registration = added.get();
  return EFI_SUCCESS;
}

// Shared by both handle lookups. It only looks at the front of a registration's queue; the callers
// remove that handle once they have delivered it, so a failed call can be repeated. Success
// implies at least one handle.
std::vector<EFI_HANDLE> FakeProtocols::Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key,
                                              EFI_STATUS& status) const {
  status = EFI_SUCCESS;
  std::vector<EFI_HANDLE> found;
  switch (type) {
    case AllHandles:
      for (const auto& handle : handles_) found.push_back(handle.get());
      break;
    case ByProtocol:
      if (protocol == nullptr)
        status = EFI_INVALID_PARAMETER;
      else
        found = HandlesWith(*protocol);
      break;
    case ByRegisterNotify: {
      Registration* registration = FindRegistration(key);
      if (registration == nullptr)
        status = EFI_INVALID_PARAMETER;
      else if (!registration->fresh.empty())
        found.push_back(registration->fresh.front());
      break;
    }
    default:
      status = EFI_INVALID_PARAMETER;
  }
  if (status == EFI_SUCCESS && found.empty()) status = EFI_NOT_FOUND;
  return found;
}

// Sizes are in bytes. With three 8-byte handles, a size of 16 is answered with
// EFI_BUFFER_TOO_SMALL and 24. A null buffer with size 0 asks for the size, and never reaches the
// copy because at least one handle was found.
EFI_STATUS FakeProtocols::LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key,
                                       UINTN* bufferSize, EFI_HANDLE* buffer) {
  if (bufferSize == nullptr || (buffer == nullptr && *bufferSize != 0)) return EFI_INVALID_PARAMETER;
  EFI_STATUS status;
  const std::vector<EFI_HANDLE> found = Search(type, protocol, key, status);
  if (EFI_ERROR(status)) return status;
  const UINTN needed = found.size() * sizeof(EFI_HANDLE);
  if (*bufferSize < needed) {
    *bufferSize = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(buffer, found.data(), needed);
  *bufferSize = needed;
  // The lookup cannot return null here, since Search has just accepted the same key.
  if (type == ByRegisterNotify) FindRegistration(key)->fresh.pop_front();
  return EFI_SUCCESS;
}

EFI_STATUS FakeProtocols::LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key,
                                             UINTN* count, EFI_HANDLE** buffer) {
  if (count == nullptr || buffer == nullptr) return EFI_INVALID_PARAMETER;
  *count = 0;
  *buffer = nullptr;
  EFI_STATUS status;
  const std::vector<EFI_HANDLE> found = Search(type, protocol, key, status);
  if (EFI_ERROR(status)) return status;
  void* block = nullptr;
  // The array is pool memory that the caller frees. If this allocation fails, the registration's
  // queue is untouched and the handle can still be fetched.
  if (EFI_ERROR(pool_.AllocatePool(EfiBootServicesData, found.size() * sizeof(EFI_HANDLE), &block))) {
    return EFI_OUT_OF_RESOURCES;
  }
  std::memcpy(block, found.data(), found.size() * sizeof(EFI_HANDLE));
  *buffer = static_cast<EFI_HANDLE*>(block);
  *count = found.size();
  if (type == ByRegisterNotify) FindRegistration(key)->fresh.pop_front();
  return EFI_SUCCESS;
}

EFI_STATUS FakeProtocols::LocateProtocol(const EFI_GUID* protocol, void* registration, void** interface) {
  if (protocol == nullptr || interface == nullptr) return EFI_INVALID_PARAMETER;
  *interface = nullptr;
  if (registration != nullptr) {
    Registration* found = FindRegistration(registration);
    // An exhausted queue counts as not found, even if other handles carry the protocol.
    if (found == nullptr || found->fresh.empty()) return EFI_NOT_FOUND;
    Handle* handle = found->fresh.front();
    found->fresh.pop_front();
    *interface = FindOn(*handle, *protocol)->interface;
    return EFI_SUCCESS;
  }
  // Without a registration the earliest installed interface wins, and nothing is consumed.
  const std::vector<EFI_HANDLE> handles = HandlesWith(*protocol);
  if (handles.empty()) return EFI_NOT_FOUND;
  *interface = Interface(handles.front(), *protocol);
  return EFI_SUCCESS;
}

// Finds the handle whose device path is the longest whole-node prefix of the
// given path, and moves the caller's pointer past that prefix.
EFI_STATUS FakeProtocols::LocateDevicePath(const EFI_GUID* protocol, EFI_DEVICE_PATH_PROTOCOL** path,
                                           EFI_HANDLE* device) {
  if (protocol == nullptr || path == nullptr || *path == nullptr || device == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  auto source = DevicePathBytes(*path);
  auto sourceLayout = source ? WalkDevicePath(*source) : std::nullopt;
  if (!sourceLayout) return EFI_INVALID_PARAMETER;
  std::vector<UINTN> boundaries = sourceLayout->nodeOffsets;
  // Adds the offset of the end node, so that a handle matching the whole path qualifies. Nodes of
  // 12 and 6 bytes plus the 4-byte end node total 22, which gives 18.
  boundaries.push_back(sourceLayout->totalLength - kEndNodeLength);
  EFI_HANDLE best = nullptr;
  UINTN bestLength = 0;
  for (EFI_HANDLE handle : HandlesWith(*protocol)) {
    auto* candidatePath =
        static_cast<const EFI_DEVICE_PATH_PROTOCOL*>(Interface(handle, EFI_DEVICE_PATH_PROTOCOL_GUID));
    auto candidate = DevicePathBytes(candidatePath);
    if (!candidate) continue;
    const UINTN length = candidate->size() - kEndNodeLength;
    // Requires the candidate to end where a node of the source ends. This also keeps its length
    // within the source, which the comparison below relies on.
    if (std::ranges::find(boundaries, length) == boundaries.end()) continue;
    if (!std::equal(candidate->begin(), candidate->begin() + length, source->begin())) continue;
    // The null test lets a path of length 0 match when nothing better exists. On equal lengths the
    // earlier installed handle stays.
    if (best == nullptr || length > bestLength) {
      best = handle;
      bestLength = length;
    }
  }
  // The caller's path and device are written only after a match; a full match leaves the path
  // pointing at its end node.
  if (best == nullptr) return EFI_NOT_FOUND;
  *device = best;
  *path = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(reinterpret_cast<UINT8*>(*path) + bestLength);
  return EFI_SUCCESS;
}

/*
 * Variables live in one vector, and the runtime services table reaches them through thunks that
 * forward to the single live instance. Firmware-side calls check their arguments as a client would
 * expect, while the test-side calls read and change the vector directly. SetVariable validates
 * first, then lets a planned failure strike, and only then counts and applies the change, through
 * the same Put that tests use. A variable is identified by name and GUID together.
 */
#include "tests/firmware/variables.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Valid from constructor to destructor, so an installed services table must not be called after
// the instance is gone.
FakeVariables* current = nullptr;

constexpr UINT32 kKnownAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

EFI_STATUS EFIAPI GetVariableThunk(const CHAR16* name, const EFI_GUID* guid, UINT32* attributes, UINTN* size,
                                   void* data) {
  return current->GetVariable(name, guid, attributes, size, data);
}
EFI_STATUS EFIAPI GetNextVariableNameThunk(UINTN* size, CHAR16* name, EFI_GUID* guid) {
  return current->GetNextVariableName(size, name, guid);
}
EFI_STATUS EFIAPI SetVariableThunk(const CHAR16* name, const EFI_GUID* guid, UINT32 attributes, UINTN size,
                                   const void* data) {
  return current->SetVariable(name, guid, attributes, size, data);
}

// Counts the terminator: a name of 4 characters needs 10 bytes.
UINTN NameBytes(std::u16string_view name) { return (name.size() + 1) * sizeof(CHAR16); }

}  // namespace

FakeVariables::FakeVariables(FaultLog& faults) : faults_(faults) { current = this; }
FakeVariables::~FakeVariables() { current = nullptr; }

void FakeVariables::Install(EFI_RUNTIME_SERVICES& services) {
  services.GetVariable = GetVariableThunk;
  services.GetNextVariableName = GetNextVariableNameThunk;
  services.SetVariable = SetVariableThunk;
}

// The iterator lasts only until the vector next grows or loses an entry.
std::vector<FakeVariables::Variable>::iterator FakeVariables::Locate(std::u16string_view name, const EFI_GUID& guid) {
  return std::ranges::find_if(variables_, [&](const Variable& v) { return v.guid == guid && v.name == name; });
}

const FakeVariables::Variable* FakeVariables::Find(std::u16string_view name, const EFI_GUID& guid) const {
  // The cast only lets a const method share Locate, which changes nothing.
  auto found = const_cast<FakeVariables*>(this)->Locate(name, guid);
  return found == variables_.end() ? nullptr : &*found;
}

std::optional<std::vector<UINT8>> FakeVariables::Data(std::u16string_view name, const EFI_GUID& guid) const {
  const Variable* found = Find(name, guid);
  // Keeps a missing variable apart from one that exists with no data.
  if (found == nullptr) return std::nullopt;
  return found->data;
}

void FakeVariables::Put(std::u16string_view name, const EFI_GUID& guid, std::vector<UINT8> data, UINT32 attributes) {
  auto found = Locate(name, guid);
  if (found != variables_.end()) {
    // Overwriting in place keeps the variable's position in the enumeration.
    found->attributes = attributes;
    found->data = std::move(data);
    return;
  }
  variables_.push_back({std::u16string(name), guid, attributes, std::move(data)});
}

EFI_STATUS FakeVariables::GetVariable(const CHAR16* name, const EFI_GUID* guid, UINT32* attributes, UINTN* dataSize,
                                      void* data) {
  if (name == nullptr || guid == nullptr || dataSize == nullptr) return EFI_INVALID_PARAMETER;
  if (name[0] == 0) return EFI_NOT_FOUND;
  auto found = Locate(name, *guid);
  if (found == variables_.end()) return EFI_NOT_FOUND;
  // Written before the size check, so a caller learns the attributes even when its buffer is too
  // small.
  if (attributes != nullptr) *attributes = found->attributes;
  // Checked before the data pointer, so a null buffer with size 0 works as a size query: for 12
  // stored bytes it returns EFI_BUFFER_TOO_SMALL and sets the size to 12.
  if (*dataSize < found->data.size()) {
    *dataSize = found->data.size();
    return EFI_BUFFER_TOO_SMALL;
  }
  if (data == nullptr && !found->data.empty()) return EFI_INVALID_PARAMETER;
  if (!found->data.empty()) std::memcpy(data, found->data.data(), found->data.size());
  *dataSize = found->data.size();
  return EFI_SUCCESS;
}

// The name goes in as the previous one (empty to start) and comes out as the
// next; an input name must be terminated inside the caller's buffer.
EFI_STATUS FakeVariables::GetNextVariableName(UINTN* nameSize, CHAR16* name, EFI_GUID* guid) {
  if (nameSize == nullptr || name == nullptr || guid == nullptr) return EFI_INVALID_PARAMETER;
  // The size is in bytes and the search in characters, so an odd byte is ignored: 11 bytes hold 5
  // characters.
  const UINTN capacity = *nameSize / sizeof(CHAR16);
  const CHAR16* end = std::find(name, name + capacity, u'\0');
  if (end == name + capacity) return EFI_INVALID_PARAMETER;
  const std::u16string_view previous(name, end);
  UINTN next = 0;
  if (!previous.empty()) {
    auto found = Locate(previous, *guid);
    // The previous variable must still exist: deleting it between two calls breaks the walk.
    if (found == variables_.end()) return EFI_INVALID_PARAMETER;
    next = static_cast<UINTN>(found - variables_.begin()) + 1;
  }
  // Ends the walk: with three variables, the last has index 2, next becomes 3 and the caller gets
  // EFI_NOT_FOUND.
  if (next >= variables_.size()) return EFI_NOT_FOUND;
  const Variable& variable = variables_[next];
  const UINTN needed = NameBytes(variable.name);
  // Name and GUID are left as they were, so the caller can retry with a larger buffer holding the
  // same previous name.
  if (*nameSize < needed) {
    *nameSize = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(name, variable.name.c_str(), needed);
  *guid = variable.guid;
  *nameSize = needed;
  return EFI_SUCCESS;
}

// Zero means no failure is planned. Set to 2, the first call lowers it to 1 and passes; the second
// reaches 0 and fails, and later ones pass again.
bool FakeVariables::TakeWriteFailure() {
  if (fail_countdown_ == 0) return false;
  return --fail_countdown_ == 0;
}

EFI_STATUS FakeVariables::SetVariable(const CHAR16* name, const EFI_GUID* guid, UINT32 attributes, UINTN dataSize,
                                      const void* data) {
  if (name == nullptr || name[0] == 0 || guid == nullptr) return EFI_INVALID_PARAMETER;
  if (dataSize != 0 && data == nullptr) return EFI_INVALID_PARAMETER;
  // Authenticated and other writes are not modelled: refuse them loudly.
  if ((attributes & ~kKnownAttributes) != 0) return EFI_INVALID_PARAMETER;
  if ((attributes & EFI_VARIABLE_RUNTIME_ACCESS) != 0 && (attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS) == 0) {
    return EFI_INVALID_PARAMETER;
  }
  const std::u16string_view key(name);
  // The late write is recorded as a fault but still carried out.
  if (reset_pending_) faults_.Record("SetVariable of " + Narrow(key) + " after ResetSystem");
  const bool deleting = dataSize == 0 || attributes == 0;
  auto found = Locate(key, *guid);
  if (found == variables_.end() && deleting) return EFI_NOT_FOUND;
  // An existing variable's attributes are fixed; changing them takes a delete first.
  if (found != variables_.end() && !deleting && found->attributes != attributes) return EFI_INVALID_PARAMETER;
  // Placed after the checks, so a rejected call does not use up the countdown, and before the
  // counter, so a failed write is not counted. Deletions take part too.
  if (TakeWriteFailure()) return EFI_DEVICE_ERROR;
  ++writes_;
  if (deleting) {
    // The iterator is still good because nothing has changed the vector since Locate. Created
    // again later, the variable goes to the end of the order.
    variables_.erase(found);
    return EFI_SUCCESS;
  }
  const auto* bytes = static_cast<const UINT8*>(data);
  Put(key, *guid, std::vector<UINT8>(bytes, bytes + dataSize), attributes);
  return EFI_SUCCESS;
}

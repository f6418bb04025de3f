#include "tests/firmware/hii_database.h"

#include <algorithm>
#include <cstring>

namespace {

FakeHiiDatabase* current = nullptr;

// A GUID package carries its GUID right after the package header.
constexpr UINTN kGuidOffset = sizeof(EFI_HII_PACKAGE_HEADER);

EFI_STATUS EFIAPI NewPackageListThunk(const EFI_HII_DATABASE_PROTOCOL*, const EFI_HII_PACKAGE_LIST_HEADER* list,
                                      EFI_HANDLE driver, EFI_HII_HANDLE* handle) {
  return current->NewPackageList(list, driver, handle);
}
EFI_STATUS EFIAPI RemovePackageListThunk(const EFI_HII_DATABASE_PROTOCOL*, EFI_HII_HANDLE handle) {
  return current->RemovePackageList(handle);
}
EFI_STATUS EFIAPI UpdatePackageListThunk(const EFI_HII_DATABASE_PROTOCOL*, EFI_HII_HANDLE handle,
                                         const EFI_HII_PACKAGE_LIST_HEADER* list) {
  return current->UpdatePackageList(handle, list);
}
EFI_STATUS EFIAPI ListPackageListsThunk(const EFI_HII_DATABASE_PROTOCOL*, UINT8 type, const EFI_GUID* guid,
                                        UINTN* length, EFI_HII_HANDLE* handles) {
  return current->ListPackageLists(type, guid, length, handles);
}
EFI_STATUS EFIAPI ExportPackageListsThunk(const EFI_HII_DATABASE_PROTOCOL*, EFI_HII_HANDLE handle, UINTN* size,
                                          EFI_HII_PACKAGE_LIST_HEADER* buffer) {
  return current->ExportPackageLists(handle, size, buffer);
}
EFI_STATUS EFIAPI RegisterPackageNotifyThunk(const EFI_HII_DATABASE_PROTOCOL*, UINT8 type, const EFI_GUID* guid,
                                             EFI_HII_DATABASE_NOTIFY notify, EFI_HII_DATABASE_NOTIFY_TYPE when,
                                             EFI_HANDLE* notifyHandle) {
  return current->RegisterPackageNotify(type, guid, notify, when, notifyHandle);
}
EFI_STATUS EFIAPI UnregisterPackageNotifyThunk(const EFI_HII_DATABASE_PROTOCOL*, EFI_HANDLE notifyHandle) {
  return current->UnregisterPackageNotify(notifyHandle);
}
EFI_STATUS EFIAPI FindKeyboardLayoutsThunk(const EFI_HII_DATABASE_PROTOCOL*, UINT16*, EFI_GUID*) {
  return EFI_NOT_FOUND;
}
EFI_STATUS EFIAPI GetKeyboardLayoutThunk(const EFI_HII_DATABASE_PROTOCOL*, const EFI_GUID*, UINT16*, void*) {
  return EFI_NOT_FOUND;
}
EFI_STATUS EFIAPI SetKeyboardLayoutThunk(const EFI_HII_DATABASE_PROTOCOL*, const EFI_GUID*) { return EFI_NOT_FOUND; }
EFI_STATUS EFIAPI GetPackageListHandleThunk(const EFI_HII_DATABASE_PROTOCOL*, EFI_HII_HANDLE handle,
                                            EFI_HANDLE* driver) {
  return current->GetPackageListHandle(handle, driver);
}

}  // namespace

FakeHiiDatabase::FakeHiiDatabase(FakeProtocols& protocols) : protocols_(protocols) {
  current = this;
  protocol_ = {NewPackageListThunk,          RemovePackageListThunk,   UpdatePackageListThunk,
               ListPackageListsThunk,        ExportPackageListsThunk,  RegisterPackageNotifyThunk,
               UnregisterPackageNotifyThunk, FindKeyboardLayoutsThunk, GetKeyboardLayoutThunk,
               SetKeyboardLayoutThunk,       GetPackageListHandleThunk};
  IgnoreStatus(protocols_.InstallProtocolInterface(&handle_, &EFI_HII_DATABASE_PROTOCOL_GUID, &protocol_));
}

FakeHiiDatabase::~FakeHiiDatabase() { current = nullptr; }

std::vector<EFI_HII_HANDLE> FakeHiiDatabase::Handles() const {
  std::vector<EFI_HII_HANDLE> handles;
  for (const auto& record : records_) handles.push_back(record.get());
  return handles;
}

FakeHiiDatabase::Record* FakeHiiDatabase::Find(EFI_HII_HANDLE handle) const {
  for (const auto& record : records_) {
    if (record.get() == handle && handle != nullptr) return record.get();
  }
  return nullptr;
}

std::optional<HiiPackageList> FakeHiiDatabase::Parse(const EFI_HII_PACKAGE_LIST_HEADER* list) const {
  if (list == nullptr) return std::nullopt;
  // The header gives the length; read no further than that.
  return ParsePackageList(ByteSpan(reinterpret_cast<const UINT8*>(list), list->PackageLength));
}

bool FakeHiiDatabase::Matches(const HiiPackage& package, UINT8 type, const EFI_GUID* guid) {
  if (type == EFI_HII_PACKAGE_TYPE_ALL) return true;
  if (package.type != type) return false;
  if (type != EFI_HII_PACKAGE_TYPE_GUID) return true;
  auto packageGuid = ReadAt<EFI_GUID>(package.bytes, kGuidOffset);
  return packageGuid && *packageGuid == *guid;
}

void FakeHiiDatabase::Announce(const HiiPackage& package, EFI_HII_HANDLE handle, EFI_HII_DATABASE_NOTIFY_TYPE when) {
  // Copy: a notify function may register or unregister.
  std::vector<Notify> notifies;
  for (const auto& notify : notifies_) notifies.push_back(*notify);
  for (const Notify& notify : notifies) {
    if ((notify.when & when) == 0 || notify.type != package.type) continue;
    if (package.type == EFI_HII_PACKAGE_TYPE_GUID && !Matches(package, package.type, &notify.guid)) continue;
    const auto* header = reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(package.bytes.data());
    IgnoreStatus(notify.function(package.type, package.type == EFI_HII_PACKAGE_TYPE_GUID ? &notify.guid : nullptr,
                                 header, handle, when));
  }
}

bool FakeHiiDatabase::Add(Record& record, const HiiPackage& package, EFI_HII_HANDLE handle,
                          EFI_HII_DATABASE_NOTIFY_TYPE when) {
  if (package.type == EFI_HII_PACKAGE_STRINGS) {
    auto table = ParseStringPackage(package.bytes);
    if (!table) return false;
    record.languages.push_back(std::move(*table));
  } else {
    record.packages.push_back(package);
  }
  Announce(package, handle, when);
  return true;
}

void FakeHiiDatabase::RemoveType(Record& record, UINT8 type, EFI_HII_HANDLE handle) {
  for (const HiiPackage& package : AllPackages(record)) {
    if (type == EFI_HII_PACKAGE_TYPE_ALL || package.type == type) {
      Announce(package, handle, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
    }
  }
  if (type == EFI_HII_PACKAGE_TYPE_ALL || type == EFI_HII_PACKAGE_STRINGS) record.languages.clear();
  std::erase_if(record.packages,
                [type](const HiiPackage& p) { return type == EFI_HII_PACKAGE_TYPE_ALL || p.type == type; });
}

std::vector<HiiPackage> FakeHiiDatabase::AllPackages(const Record& record) const {
  std::vector<HiiPackage> packages = record.packages;
  for (const HiiStringTable& table : record.languages) {
    packages.push_back({EFI_HII_PACKAGE_STRINGS, StringPackageBytes(table)});
  }
  return packages;
}

EFI_STATUS FakeHiiDatabase::NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver,
                                           EFI_HII_HANDLE* handle) {
  if (handle == nullptr) return EFI_INVALID_PARAMETER;
  auto parsed = Parse(list);
  if (!parsed) return EFI_INVALID_PARAMETER;
  for (const auto& record : records_) {
    if (record->guid == parsed->guid && record->driver == driver) return EFI_INVALID_PARAMETER;
  }
  for (const HiiPackage& package : parsed->packages) {
    if (package.type == EFI_HII_PACKAGE_STRINGS && !ParseStringPackage(package.bytes)) return EFI_INVALID_PARAMETER;
  }
  auto& record = records_.emplace_back(std::make_unique<Record>(Record{parsed->guid, driver, {}, {}}));
  for (const HiiPackage& package : parsed->packages)
    Add(*record, package, record.get(), EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  *handle = record.get();
  return EFI_SUCCESS;
}

EFI_STATUS FakeHiiDatabase::RemovePackageList(EFI_HII_HANDLE handle) {
  Record* record = Find(handle);
  if (record == nullptr) return EFI_NOT_FOUND;
  RemoveType(*record, EFI_HII_PACKAGE_TYPE_ALL, handle);
  std::erase_if(records_, [record](const auto& owned) { return owned.get() == record; });
  return EFI_SUCCESS;
}

// Packages of each type that the update carries replace the list's packages of that type.
EFI_STATUS FakeHiiDatabase::UpdatePackageList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* list) {
  Record* record = Find(handle);
  if (record == nullptr) return EFI_NOT_FOUND;
  auto parsed = Parse(list);
  if (!parsed) return EFI_INVALID_PARAMETER;
  std::vector<UINT8> replaced;
  for (const HiiPackage& package : parsed->packages) {
    if (std::ranges::find(replaced, package.type) != replaced.end()) continue;
    replaced.push_back(package.type);
    RemoveType(*record, package.type, handle);
  }
  for (const HiiPackage& package : parsed->packages) Add(*record, package, handle, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  return EFI_SUCCESS;
}

EFI_STATUS FakeHiiDatabase::ListPackageLists(UINT8 type, const EFI_GUID* guid, UINTN* length, EFI_HII_HANDLE* handles) {
  if (length == nullptr || (*length != 0 && handles == nullptr)) return EFI_INVALID_PARAMETER;
  if ((type == EFI_HII_PACKAGE_TYPE_GUID) != (guid != nullptr)) return EFI_INVALID_PARAMETER;
  std::vector<EFI_HII_HANDLE> found;
  for (const auto& record : records_) {
    const std::vector<HiiPackage> packages = AllPackages(*record);
    const bool any = type == EFI_HII_PACKAGE_TYPE_ALL ||
                     std::ranges::any_of(packages, [&](const HiiPackage& p) { return Matches(p, type, guid); });
    if (any) found.push_back(record.get());
  }
  if (found.empty()) return EFI_NOT_FOUND;
  const UINTN needed = found.size() * sizeof(EFI_HII_HANDLE);
  if (*length < needed) {
    *length = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  std::memcpy(handles, found.data(), needed);
  *length = needed;
  return EFI_SUCCESS;
}

EFI_STATUS FakeHiiDatabase::ExportPackageLists(EFI_HII_HANDLE handle, UINTN* size,
                                               EFI_HII_PACKAGE_LIST_HEADER* buffer) {
  if (size == nullptr || (*size != 0 && buffer == nullptr)) return EFI_INVALID_PARAMETER;
  std::vector<UINT8> bytes;
  for (const auto& record : records_) {
    if (handle != nullptr && record.get() != handle) continue;
    const std::vector<UINT8> list = PackageListBytes(record->guid, AllPackages(*record));
    bytes.insert(bytes.end(), list.begin(), list.end());
  }
  if (handle != nullptr && Find(handle) == nullptr) return EFI_NOT_FOUND;
  if (*size < bytes.size()) {
    *size = bytes.size();
    return EFI_BUFFER_TOO_SMALL;
  }
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  *size = bytes.size();
  return EFI_SUCCESS;
}

EFI_STATUS FakeHiiDatabase::RegisterPackageNotify(UINT8 type, const EFI_GUID* guid, EFI_HII_DATABASE_NOTIFY notify,
                                                  EFI_HII_DATABASE_NOTIFY_TYPE when, EFI_HANDLE* notifyHandle) {
  if (notify == nullptr || notifyHandle == nullptr) return EFI_INVALID_PARAMETER;
  if ((type == EFI_HII_PACKAGE_TYPE_GUID) != (guid != nullptr)) return EFI_INVALID_PARAMETER;
  auto& added = notifies_.emplace_back(std::make_unique<Notify>(Notify{type, guid ? *guid : EFI_GUID{}, notify, when}));
  *notifyHandle = added.get();
  return EFI_SUCCESS;
}

EFI_STATUS FakeHiiDatabase::UnregisterPackageNotify(EFI_HANDLE notifyHandle) {
  const UINTN removed = std::erase_if(notifies_, [notifyHandle](const auto& n) { return n.get() == notifyHandle; });
  return removed == 0 ? EFI_NOT_FOUND : EFI_SUCCESS;
}

EFI_STATUS FakeHiiDatabase::GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
  if (driver == nullptr) return EFI_INVALID_PARAMETER;
  Record* record = Find(handle);
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  if (record->driver == nullptr) return EFI_NOT_FOUND;
  *driver = record->driver;
  return EFI_SUCCESS;
}

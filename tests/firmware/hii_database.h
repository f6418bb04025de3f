// The HII database: package lists by handle, their string tables (which the
// string protocol edits), and package notifications. Export writes the
// string tables back as packages, so edits show in what it returns.
#pragma once

#include <memory>
#include <vector>

#include "platform/uefi/hii_database.h"
#include "tests/firmware/hii_packages.h"
#include "tests/firmware/protocols.h"

class FakeHiiDatabase {
 public:
  struct Record {
    EFI_GUID guid;
    EFI_HANDLE driver;
    std::vector<HiiPackage> packages;       // all but strings, in order
    std::vector<HiiStringTable> languages;  // one table per string package
  };

  explicit FakeHiiDatabase(FakeProtocols& protocols);
  ~FakeHiiDatabase();
  FakeHiiDatabase(const FakeHiiDatabase&) = delete;
  FakeHiiDatabase& operator=(const FakeHiiDatabase&) = delete;

  EFI_HANDLE Handle() const { return handle_; }
  std::vector<EFI_HII_HANDLE> Handles() const;
  Record* Find(EFI_HII_HANDLE handle) const;

  EFI_STATUS NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* list, EFI_HANDLE driver, EFI_HII_HANDLE* handle);
  EFI_STATUS RemovePackageList(EFI_HII_HANDLE handle);
  EFI_STATUS UpdatePackageList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* list);
  EFI_STATUS ListPackageLists(UINT8 type, const EFI_GUID* guid, UINTN* length, EFI_HII_HANDLE* handles);
  EFI_STATUS ExportPackageLists(EFI_HII_HANDLE handle, UINTN* size, EFI_HII_PACKAGE_LIST_HEADER* buffer);
  EFI_STATUS RegisterPackageNotify(UINT8 type, const EFI_GUID* guid, EFI_HII_DATABASE_NOTIFY notify,
                                   EFI_HII_DATABASE_NOTIFY_TYPE notifyType, EFI_HANDLE* notifyHandle);
  EFI_STATUS UnregisterPackageNotify(EFI_HANDLE notifyHandle);
  EFI_STATUS GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver);

 private:
  struct Notify {
    UINT8 type;
    EFI_GUID guid;
    EFI_HII_DATABASE_NOTIFY function;
    EFI_HII_DATABASE_NOTIFY_TYPE when;
  };

  std::optional<HiiPackageList> Parse(const EFI_HII_PACKAGE_LIST_HEADER* list) const;
  bool Add(Record& record, const HiiPackage& package, EFI_HII_HANDLE handle, EFI_HII_DATABASE_NOTIFY_TYPE when);
  void RemoveType(Record& record, UINT8 type, EFI_HII_HANDLE handle);
  void Announce(const HiiPackage& package, EFI_HII_HANDLE handle, EFI_HII_DATABASE_NOTIFY_TYPE when);
  std::vector<HiiPackage> AllPackages(const Record& record) const;
  static bool Matches(const HiiPackage& package, UINT8 type, const EFI_GUID* guid);

  FakeProtocols& protocols_;
  EFI_HII_DATABASE_PROTOCOL protocol_{};
  EFI_HANDLE handle_ = nullptr;
  std::vector<std::unique_ptr<Record>> records_;
  std::vector<std::unique_ptr<Notify>> notifies_;
};

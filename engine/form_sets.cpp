// The package lists that hold form sets, and the copies of their forms
// packages that the rebuild parses.
#include <algorithm>

#include "engine/engine.h"
#include "engine/forms_rebuild.h"
#include "engine/ifr_validate.h"
#include "engine/ifr_walk.h"
#include "engine/memory.h"
#include "platform/uefi/hii_database.h"

namespace {

using enum IfrOpcode;

constexpr UINT8 kPackageTypeAll = 0x00;
constexpr UINT8 kPackageTypeForms = 0x02;
constexpr UINT8 kPackageTypeEnd = 0xDF;
constexpr UINT32 kPackageLengthMask = 0x00FFFFFF;
constexpr UINT8 kGuidKindClass = 3;
constexpr UINT8 kGuidKindSubClass = 4;
constexpr UINTN kGuidKindOffset = 18;
constexpr UINTN kGuidValueOffset = 19;

PoolPtr<UINT8> ExportList(EFI_HII_DATABASE_PROTOCOL& db, EFI_HII_HANDLE handle, UINTN* size) {
  *size = 0;
  UINTN wanted = 0;
  if (db.ExportPackageLists(&db, handle, &wanted, nullptr) != EFI_BUFFER_TOO_SMALL || wanted == 0) return {};
  PoolPtr<UINT8> list = AllocateZeroed<UINT8>(wanted);
  if (!list) return {};
  auto* header = reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.Get());
  UINTN got = wanted;
  EFI_STATUS status = db.ExportPackageLists(&db, handle, &got, header);
  if (status == EFI_BUFFER_TOO_SMALL) {
    // The list grew in between; once more at the size now reported.
    list = AllocateZeroed<UINT8>(got);
    if (!list) return {};
    wanted = got;
    status = db.ExportPackageLists(&db, handle, &got, reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(list.Get()));
  }
  if (EFI_ERROR(status)) return {};
  *size = std::min(got, wanted);
  return list;
}

// The first forms package of an exported list, bounded by the list.
ByteSpan FirstFormsPackage(ByteSpan list) {
  for (UINTN at = sizeof(EFI_HII_PACKAGE_LIST_HEADER); at + sizeof(UINT32) <= list.size();) {
    const UINT32 head = ReadAt<UINT32>(list, at).value_or(0);
    const UINTN length = head & kPackageLengthMask;
    const UINT8 type = static_cast<UINT8>(head >> 24);
    if (type == kPackageTypeEnd || length < sizeof(UINT32) || length > list.size() - at) return {};
    if (type == kPackageTypeForms) return list.subspan(at, length);
    at += length;
  }
  return {};
}

}  // namespace

PoolPtr<UINT8> FindFormSets(EFI_HII_HANDLE handle, UINTN* exported) {
  *exported = 0;
  if (HiiProtocols.Database == nullptr) return {};
  UINTN size = 0;
  PoolPtr<UINT8> list = ExportList(*HiiProtocols.Database, handle, &size);
  if (!list) return {};
  *exported = size;
  ByteSpan package = FirstFormsPackage(ByteSpan(list.Get(), size));
  if (package.empty() || EFI_ERROR(ValidateFormsPackage(package))) return {};
  auto first = FrontOpcode(FormsPackageIfr(package));
  if (!first || KindOf(*first) != FormSet) return {};
  PoolPtr<UINT8> copy = AllocateZeroed<UINT8>(package.size());
  if (copy) __builtin_memcpy(copy.Get(), package.data(), package.size());
  return copy;
}

void ReadFormSetClassOpcodes(FormSetHandleRecord& entry) {
  entry.Class = 0;
  entry.SubClass = 0;
  ByteSpan ifr = FormsPackageIfr(PackageOf(entry));
  auto whole = LengthWithScope(ifr);
  if (!whole) return;
  ByteSpan scope = ifr.first(*whole);
  for (UINTN at = 0; at < scope.size();) {
    auto op = FrontOpcode(scope.subspan(at));
    if (!op) return;
    at += op->size();
    if (KindOf(*op) != Guid || op->size() < kGuidValueOffset + sizeof(UINT16)) continue;
    const UINT8 kind = (*op)[kGuidKindOffset];
    const UINT16 value = ReadAt<UINT16>(*op, kGuidValueOffset).value_or(0);
    if (kind == kGuidKindClass) entry.Class = value;
    if (kind == kGuidKindSubClass) {
      entry.SubClass = value;
      return;
    }
  }
}

namespace {

bool HoldsForm(const FormSetHandleRecord& entry, EFI_FORM_ID formId) {
  ByteSpan ifr = FormsPackageIfr(PackageOf(entry));
  for (UINTN at = 0; at < ifr.size();) {
    auto op = FrontOpcode(ifr.subspan(at));
    if (!op) return false;
    if ((KindOf(*op) == Form || KindOf(*op) == FormMap) &&
        ReadAt<UINT16>(*op, offsetof(IfrForm, FormId)) == std::optional<UINT16>(formId)) {
      return true;
    }
    at += op->size();
  }
  return false;
}

EFI_GUID FormSetGuidOf(const FormSetHandleRecord& entry) {
  auto op = FrontOpcode(FormsPackageIfr(PackageOf(entry)));
  return op ? ReadAt<EFI_GUID>(*op, offsetof(IfrFormSet, Guid)).value_or(EFI_GUID{}) : EFI_GUID{};
}

}  // namespace

UINTN FindFormSetOfStaticPage(const FormSetRow& row, EFI_FORM_ID formId) {
  const UINTN root = Rebuild.EntryCount == 0 ? 0 : Rebuild.EntryCount - 1;
  for (UINTN i = 0; i < root; ++i) {
    const FormSetHandleRecord& e = Rebuild.Entries[i];
    if (e.PackageSize <= sizeof(EFI_HII_PACKAGE_HEADER) || FormSetGuidOf(e) != row.Guid) continue;
    if (e.Class == row.Class && e.SubClass == row.SubClass && HoldsForm(e, formId)) return i;
  }
  return root;
}

namespace {

// Every package list of the database, in `*handles` over `listed`.
EFI_STATUS ListAllPackageLists(PoolPtr<EFI_HII_HANDLE>& listed, std::span<const EFI_HII_HANDLE>& handles) {
  EFI_HII_DATABASE_PROTOCOL& db = *HiiProtocols.Database;
  UINTN size = 0;
  EFI_STATUS status = db.ListPackageLists(&db, kPackageTypeAll, nullptr, &size, nullptr);
  if (status == EFI_BUFFER_TOO_SMALL) {
    listed = AllocateZeroed<EFI_HII_HANDLE>(size / sizeof(EFI_HII_HANDLE) + 1);
    if (!listed) return EFI_OUT_OF_RESOURCES;
    status = db.ListPackageLists(&db, kPackageTypeAll, nullptr, &size, listed.Get());
  }
  if (EFI_ERROR(status) && status != EFI_NOT_FOUND) return status;
  handles = {listed.Get(), EFI_ERROR(status) ? 0 : size / sizeof(EFI_HII_HANDLE)};
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS CollectHiiHandles() {
  IgnoreStatus(LocateHiiProtocols());
  if (HiiProtocols.Database == nullptr) return EFI_NOT_READY;
  PoolPtr<EFI_HII_HANDLE> listed;
  std::span<const EFI_HII_HANDLE> handles = ParseSettings.sendFormHandles;
  if (handles.empty()) {
    if (EFI_STATUS status = ListAllPackageLists(listed, handles); EFI_ERROR(status)) return status;
  }
  PoolPtr<FormSetHandleRecord> entries = AllocateZeroed<FormSetHandleRecord>(handles.size() + 1);
  if (!entries) return EFI_OUT_OF_RESOURCES;
  UINTN kept = 0;
  for (EFI_HII_HANDLE handle : handles) {
    FormSetHandleRecord& e = entries.Get()[kept];
    UINTN exported = 0;
    PoolPtr<UINT8> package = FindFormSets(handle, &exported);
    if (!package) continue;
    const UINT32 head = ReadAt<UINT32>(ByteSpan(package.Get(), sizeof(UINT32)), 0).value_or(0);
    e.PackageSize = head & kPackageLengthMask;
    e.Package = package.Release();
    e.Handle = handle;
    e.ExportedSize = exported;
    ReadFormSetClassOpcodes(e);
    ++kept;
  }
  Rebuild.Entries = entries.Release();
  Rebuild.EntryCount = kept + 1;
  return EFI_SUCCESS;
}

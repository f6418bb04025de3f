#include "board/forms/forms_install.h"

#include <cstring>
#include <span>

#include "board/forms/main_forms.h"
#include "board/forms/string_ids.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/hii.h"

namespace {

// Every language's string package, as the resource compiler wrote them.
constexpr UINT8 kStringPackages[] = {
#include "board/forms/string_packages.inc"
};

constexpr EFI_GUID kFormsDeviceGuid = {0x3E86B2C4, 0x59D1, 0x4A07, {0x8F, 0x2B, 0x61, 0xD0, 0xC7, 0x94, 0x1E, 0xA5}};

struct VendorDevicePath {
  EFI_DEVICE_PATH_PROTOCOL Vendor;
  EFI_GUID Guid;
  EFI_DEVICE_PATH_PROTOCOL End;
};
static_assert(sizeof(VendorDevicePath) == 24);

constinit const VendorDevicePath kFormsDevicePath = {
    {HARDWARE_DEVICE_PATH, HW_VENDOR_DP, {sizeof(EFI_DEVICE_PATH_PROTOCOL) + sizeof(EFI_GUID), 0}},
    kFormsDeviceGuid,
    {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {sizeof(EFI_DEVICE_PATH_PROTOCOL), 0}},
};

void Append(std::vector<UINT8>& to, std::span<const UINT8> bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

}  // namespace

std::vector<UINT8> BuildMainFormsPackageList() {
  const ifr::Bytes forms = BuildMainFormsPackage();
  if (forms.empty()) return {};
  std::vector<UINT8> list(sizeof(EFI_HII_PACKAGE_LIST_HEADER));
  Append(list, forms);
  Append(list, kStringPackages);
  const EFI_HII_PACKAGE_HEADER end = {{sizeof(EFI_HII_PACKAGE_HEADER), 0, 0, EFI_HII_PACKAGE_END}};
  Append(list, end.LengthAndType);
  const EFI_HII_PACKAGE_LIST_HEADER header = {kBoardStringIdPackageListGuid, static_cast<UINT32>(list.size())};
  std::memcpy(list.data(), &header, sizeof(header));
  return list;
}

EFI_STATUS InstallMainForms(const EFI_HII_DATABASE_PROTOCOL& hii, EFI_BOOT_SERVICES& boot, EFI_HII_HANDLE* handle) {
  const std::vector<UINT8> list = BuildMainFormsPackageList();
  if (list.empty()) return EFI_OUT_OF_RESOURCES;
  EFI_HANDLE device = nullptr;
  EFI_STATUS status = boot.InstallProtocolInterface(&device, &EFI_DEVICE_PATH_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                    const_cast<VendorDevicePath*>(&kFormsDevicePath));
  if (EFI_ERROR(status)) return status;
  // The database keeps its own copy of the packages.
  status = hii.NewPackageList(&hii, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()), device, handle);
  if (EFI_ERROR(status)) {
    IgnoreStatus(boot.UninstallProtocolInterface(device, &EFI_DEVICE_PATH_PROTOCOL_GUID,
                                                 const_cast<VendorDevicePath*>(&kFormsDevicePath)));
  }
  return status;
}

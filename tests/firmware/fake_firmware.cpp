#include "tests/firmware/fake_firmware.h"

#include <cstdio>
#include <cstdlib>

#include "platform/services.h"
#include "platform/uefi/device_path.h"

namespace {

FakeFirmware* current = nullptr;

constexpr UINT64 kBootServicesSignature = 0x56524553544F4F42ULL;     // "BOOTSERV"
constexpr UINT64 kRuntimeServicesSignature = 0x56524553544E5552ULL;  // "RUNTSERV"
constexpr UINT32 kRevision = (2 << 16) | 70;
constexpr UINT32 kLoadedImageRevision = 0x1000;
constexpr UINT32 kFirmwareRevision = 0x00010000;
constexpr CHAR16 kFirmwareVendor[] = u"Norv host";

template <typename Table>
EFI_TABLE_HEADER Header(UINT64 signature) {
  return {signature, kRevision, sizeof(Table), 0, 0};
}

}  // namespace

FakeFirmware::FakeFirmware() {
  if (current != nullptr) {
    std::fputs("a second FakeFirmware while one is alive\n", stderr);
    std::abort();
  }
  current = this;
  boot_.Hdr = Header<EFI_BOOT_SERVICES>(kBootServicesSignature);
  runtime_.Hdr = Header<EFI_RUNTIME_SERVICES>(kRuntimeServicesSignature);
  system_.Hdr = Header<EFI_SYSTEM_TABLE>(EFI_SYSTEM_TABLE_SIGNATURE);
  system_.FirmwareVendor = const_cast<CHAR16*>(kFirmwareVendor);
  system_.FirmwareRevision = kFirmwareRevision;
  system_.BootServices = &boot_;
  system_.RuntimeServices = &runtime_;
  events_.Install(boot_);
  pool_.Install(boot_);
  protocols_.Install(boot_);
  variables_.Install(runtime_);
  runtime_services_.Install(runtime_);
  misc_.Install(boot_, runtime_);
  images_.Install(boot_);
  InstallImage();
  // The console's input and output sit on different handles, as on the board.
  system_.ConsoleInHandle = text_input_.Handle();
  system_.ConIn = text_input_.Simple();
  system_.ConsoleOutHandle = text_output_.Handle();
  system_.ConOut = text_output_.Protocol();
  system_.StandardErrorHandle = text_output_.Handle();
  system_.StdErr = text_output_.Protocol();
  LibraryServices = {image_handle_, &system_, &boot_, &runtime_};
}

FakeFirmware::~FakeFirmware() {
  LibraryServices = {};
  current = nullptr;
}

void FakeFirmware::InstallImage() {
  loaded_image_.Revision = kLoadedImageRevision;
  loaded_image_.SystemTable = &system_;
  driver_path_.file = {
      MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_FILE_DP, {sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH), 0}, kDriverFile};
  driver_path_.end = {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {sizeof(EFI_DEVICE_PATH_PROTOCOL), 0}};
  loaded_image_.DeviceHandle = volume_.Handle();
  loaded_image_.FilePath = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(&driver_path_);
  loaded_image_.ImageCodeType = EfiBootServicesCode;
  loaded_image_.ImageDataType = EfiBootServicesData;
  IgnoreStatus(protocols_.InstallProtocolInterface(&image_handle_, &EFI_LOADED_IMAGE_PROTOCOL_GUID, &loaded_image_));
}

void FakeFirmware::SetImagePackageList(std::vector<UINT8> packageList) {
  void* installed = protocols_.Interface(image_handle_, EFI_HII_PACKAGE_LIST_PROTOCOL_GUID);
  if (installed != nullptr) {
    IgnoreStatus(protocols_.UninstallProtocolInterface(image_handle_, &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, installed));
  }
  image_package_list_ = std::move(packageList);
  IgnoreStatus(protocols_.InstallProtocolInterface(&image_handle_, &EFI_HII_PACKAGE_LIST_PROTOCOL_GUID,
                                                   image_package_list_.data()));
}

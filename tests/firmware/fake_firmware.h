// The in-process firmware of the host build: one object per test that owns
// the system table, the boot and runtime services and every fake service
// behind them, and that points LibraryServices at them for its lifetime.
// Only one exists at a time.
#pragma once

#include "platform/uefi/device_path.h"
#include "platform/uefi/firmware_volume2.h"
#include "platform/uefi/loaded_image.h"
#include "tests/firmware/boot_misc.h"
#include "tests/firmware/events.h"
#include "tests/firmware/fault_log.h"
#include "tests/firmware/firmware_volume.h"
#include "tests/firmware/graphics_output.h"
#include "tests/firmware/hardware_model.h"
#include "tests/firmware/hii_database.h"
#include "tests/firmware/hii_string.h"
#include "tests/firmware/images.h"
#include "tests/firmware/pool.h"
#include "tests/firmware/protocols.h"
#include "tests/firmware/runtime.h"
#include "tests/firmware/status_code.h"
#include "tests/firmware/text_input.h"
#include "tests/firmware/text_output.h"
#include "tests/firmware/variables.h"

class FakeFirmware {
 public:
  // The name of the driver's own file in the fake volume; its loaded image's
  // file path is this file's node.
  static constexpr EFI_GUID kDriverFile = {
      0x2B0F7D4E, 0x61A3, 0x4C59, {0x8E, 0x0D, 0x3F, 0x92, 0xB4, 0x17, 0xC6, 0x5A}};

  FakeFirmware();
  ~FakeFirmware();
  FakeFirmware(const FakeFirmware&) = delete;
  FakeFirmware& operator=(const FakeFirmware&) = delete;

  EFI_SYSTEM_TABLE* SystemTable() { return &system_; }
  EFI_BOOT_SERVICES* BootServices() { return &boot_; }
  EFI_RUNTIME_SERVICES* RuntimeServices() { return &runtime_; }
  // The handle of the driver image under test, with its loaded-image protocol.
  EFI_HANDLE ImageHandle() const { return image_handle_; }
  EFI_LOADED_IMAGE_PROTOCOL& LoadedImage() { return loaded_image_; }

  FaultLog& Faults() { return faults_; }
  FakePool& Pool() { return pool_; }
  FakeEvents& Events() { return events_; }
  FakeProtocols& Protocols() { return protocols_; }
  FakeVariables& Variables() { return variables_; }
  FakeRuntime& Runtime() { return runtime_services_; }
  FakeBootMisc& Misc() { return misc_; }
  FakeFirmwareVolume& Volume() { return volume_; }
  FakeImages& Images() { return images_; }
  HardwareModel& Hardware() { return hardware_; }
  FakeHiiDatabase& HiiDatabase() { return hii_database_; }
  FakeHiiString& HiiString() { return hii_string_; }
  FakeTextOutput& TextOutput() { return text_output_; }
  FakeTextInput& TextInput() { return text_input_; }
  FakeGraphicsOutput& GraphicsOutput() { return graphics_output_; }
  FakeStatusCode& StatusCode() { return status_code_; }
  // Gives the driver image the package list that its resource section
  // would carry, as the package-list protocol on its image handle.
  void SetImagePackageList(std::vector<UINT8> packageList);

  void AdvanceClock(UINT64 milliseconds) { events_.AdvanceClock(milliseconds); }
  void FailAllocation(UINTN n) { pool_.FailAllocation(n); }
  void FailVariableWrite(UINTN n) { variables_.FailVariableWrite(n); }

 private:
  void InstallImage();

  EFI_BOOT_SERVICES boot_{};
  EFI_RUNTIME_SERVICES runtime_{};
  EFI_SYSTEM_TABLE system_{};
  FaultLog faults_;
  FakeEvents events_{faults_};
  FakePool pool_{faults_, events_};
  FakeProtocols protocols_{faults_, pool_, events_};
  FakeVariables variables_{faults_};
  FakeRuntime runtime_services_{variables_};
  FakeBootMisc misc_{faults_, events_, system_};
  FakeFirmwareVolume volume_{pool_, protocols_};
  FakeImages images_{protocols_, system_};
  HardwareModel hardware_{faults_, events_};
  FakeHiiDatabase hii_database_{protocols_};
  FakeHiiString hii_string_{protocols_, hii_database_};
  std::vector<UINT8> image_package_list_;
  FakeTextOutput text_output_{protocols_};
  FakeTextInput text_input_{protocols_, events_};
  FakeGraphicsOutput graphics_output_{protocols_};
  FakeStatusCode status_code_{protocols_};
  struct DriverFilePath {
    MEDIA_FW_VOL_FILEPATH_DEVICE_PATH file;
    EFI_DEVICE_PATH_PROTOCOL end;
  } driver_path_{};
  EFI_LOADED_IMAGE_PROTOCOL loaded_image_{};
  EFI_HANDLE image_handle_ = nullptr;
};

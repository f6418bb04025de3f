// The UEFI side of a launch: find what to load, load it, start it and put
// the console back when it returns.
#include "boot/bootflow.h"
#include "boot/driver_health.h"
#include "boot/launch_steps.h"
#include "boot/protocol_event.h"
#include "engine/engine.h"
#include "engine/upcalls.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/loaded_image.h"
#include "platform/uefi/simple_file_system.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/screen.h"

namespace {

// Loading and starting run at TPL_APPLICATION; the caller's level is given
// back when the launch ends.
class ApplicationTpl {
 public:
  ApplicationTpl() : entry_(BootServices().RaiseTPL(TPL_HIGH_LEVEL)) { BootServices().RestoreTPL(TPL_APPLICATION); }
  ApplicationTpl(const ApplicationTpl&) = delete;
  ApplicationTpl& operator=(const ApplicationTpl&) = delete;
  ~ApplicationTpl() {
    if (entry_ > TPL_APPLICATION) static_cast<void>(BootServices().RaiseTPL(entry_));
  }

 private:
  EFI_TPL entry_;
};

bool IsShortFormHardDrivePath(ByteSpan path) {
  auto node = FirstDevicePathNode(path);
  return node && (*node)[0] == MEDIA_DEVICE_PATH && (*node)[1] == MEDIA_HARDDRIVE_DP;
}

// The file-system handle whose device path is the whole of `path`.
EFI_HANDLE WholePathFileSystem(const EFI_DEVICE_PATH_PROTOCOL* path) {
  auto* rest = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path);
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(BootServices().LocateDevicePath(&EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, &rest, &handle))) {
    return nullptr;
  }
  return rest->Type == END_DEVICE_PATH_TYPE && rest->SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE ? handle : nullptr;
}

// Some removable drives report their media only after a first read.
void TouchFirstBlock(EFI_HANDLE handle) {
  auto* blockIo = HandleProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle, EFI_BLOCK_IO_PROTOCOL_GUID);
  if (blockIo == nullptr || blockIo->Media == nullptr || blockIo->Media->BlockSize == 0) return;
  PoolPtr<UINT8> block(static_cast<UINT8*>(EngineAllocatePool(blockIo->Media->BlockSize)));
  if (!block) return;
  IgnoreStatus(blockIo->ReadBlocks(blockIo, blockIo->Media->MediaId, 0, blockIo->Media->BlockSize, block.Get()));
}

EFI_STATUS LoadDefaultBootFile(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE* image) {
  EFI_HANDLE fileSystem = FindUsbDefaultBootHandle(path);
  if (fileSystem == nullptr) fileSystem = WholePathFileSystem(path);
  if (fileSystem == nullptr) return EFI_NOT_FOUND;
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> file = DefaultBootFilePath(fileSystem);
  if (!file) return EFI_OUT_OF_RESOURCES;
  TouchFirstBlock(fileSystem);
  const EFI_STATUS status = LoadBootImage(file.Get(), image);
  if (EFI_ERROR(status)) ShowImageLoadDeniedMessage(status);
  return status;
}

EFI_STATUS LoadWithRetries(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE* image) {
  EFI_STATUS status = LoadBootImage(path, image);
  if (!EFI_ERROR(status)) return status;
  ShowImageLoadDeniedMessage(status);
  if (!EFI_ERROR(IsControllerHealthManaged(path))) {
    status = LoadBootImage(path, image);
    if (!EFI_ERROR(status)) return status;
    ShowImageLoadDeniedMessage(status);
  }
  return LoadDefaultBootFile(path, image);
}

void PassLoadOptions(EFI_HANDLE image, const EfiLaunchRequest& request) {
  auto* loaded = HandleProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image, EFI_LOADED_IMAGE_PROTOCOL_GUID);
  if (loaded == nullptr) return;
  loaded->LoadOptions = const_cast<void*>(request.loadOptions);
  loaded->LoadOptionsSize = request.loadOptionsSize;
}

void HideCursor() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = SystemTable().ConOut;
  if (out != nullptr) IgnoreStatus(out->EnableCursor(out, FALSE));
}

EFI_STATUS StartLoadedImage(EFI_HANDLE image, const EfiLaunchRequest& request) {
  HideCursor();
  PassLoadOptions(image, request);
  BeforeEfiBootHook();
  ReturnToLogoMode();
  SignalProtocolEvent(kBeforeBootEventGuid);
  RegisterShellStartNotify();
  const EFI_STATUS status = BootServices().StartImage(image, nullptr, nullptr);
  CloseShellStartNotify();
  AfterEfiBootHook();
  SignalProtocolEvent(kAfterBootEventGuid);
  ClearGraphicsScreen();
  if (EFI_ERROR(status)) {
    if (request.reportErrors) {
      IgnoreStatus(ReportStatusCode(kStatusCodeError | kStatusCodeErrorMajor, kBootOptionFailedCode));
    }
    ClearTextScreen(ConsoleReset::Keep);
  } else {
    InvalidateBgrt();
  }
  return status;
}

}  // namespace

EFI_STATUS LoadBootImage(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE* image) {
  *image = nullptr;
  const EFI_STATUS status = BootServices().LoadImage(TRUE, EngineServices.ImageHandle,
                                                     const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path), nullptr, 0, image);
  if (EFI_ERROR(status) && *image != nullptr) {
    IgnoreStatus(BootServices().UnloadImage(*image));
    *image = nullptr;
  }
  return status;
}

PoolPtr<EFI_DEVICE_PATH_PROTOCOL> FilePathOnHandle(EFI_HANDLE handle, const CHAR16* fileName) {
  auto* device = HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  if (device == nullptr) return {};
  const UINTN nameBytes = (StringLength(fileName) + 1) * sizeof(CHAR16);
  const UINTN nodeLength = sizeof(EFI_DEVICE_PATH_PROTOCOL) + nameBytes;
  PoolPtr<UINT8> node(static_cast<UINT8*>(EngineAllocatePool(nodeLength)));
  if (!node) return {};
  const UINT8 header[] = {MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, static_cast<UINT8>(nodeLength),
                          static_cast<UINT8>(nodeLength >> 8)};
  __builtin_memcpy(node.Get(), header, sizeof(header));
  __builtin_memcpy(node.Get() + sizeof(header), fileName, nameBytes);
  return PoolPtr<EFI_DEVICE_PATH_PROTOCOL>(
      AppendDevicePathNode(device, reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(node.Get())));
}

PoolPtr<EFI_DEVICE_PATH_PROTOCOL> DefaultBootFilePath(EFI_HANDLE fileSystem) {
  return FilePathOnHandle(fileSystem, kDefaultBootFileName);
}

EFI_STATUS LaunchEfiImage(const EfiLaunchRequest& request) {
  ApplicationTpl tpl;
  const EFI_DEVICE_PATH_PROTOCOL* path = request.path;
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> expanded;
  EFI_HANDLE image = nullptr;
  EFI_STATUS status = EFI_NOT_FOUND;
  if (IsShortFormHardDrivePath(DevicePathSpan(path))) {
    // A partition that is gone leaves nothing to load: the short-form path
    // itself names no device, so neither it nor the fallbacks are tried.
    expanded.Reset(ExpandHardDriveShortFormPath(path));
    path = expanded.Get();
  }
  if (path != nullptr) status = LoadWithRetries(path, &image);
  if (EFI_ERROR(status)) {
    if (request.reportErrors) {
      IgnoreStatus(ReportStatusCode(kStatusCodeError | kStatusCodeErrorMajor, kBootOptionLoadErrorCode));
    }
    return status;
  }
  expanded.Reset();
  return StartLoadedImage(image, request);
}

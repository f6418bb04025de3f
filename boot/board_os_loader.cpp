// The board's request to start the operating system's own loader from a
// fixed disk before the boot order runs.
#include "platform/board/board_os_loader.h"

#include "boot/board_hooks.h"
#include "boot/launch.h"
#include "boot/launch_steps.h"
#include "boot/protocol_event.h"
#include "engine/format.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/simple_file_system.h"

namespace {

constexpr UINTN kLoaderPathLength = 96;

bool OnFixedDisk(EFI_HANDLE handle) {
  auto* blocks = HandleProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle, EFI_BLOCK_IO_PROTOCOL_GUID);
  return blocks != nullptr && blocks->Media != nullptr && !blocks->Media->RemovableMedia;
}

bool FileExists(EFI_HANDLE handle, const CHAR16* path) {
  auto* fileSystem = HandleProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (fileSystem == nullptr || EFI_ERROR(fileSystem->OpenVolume(fileSystem, &root))) return false;
  EFI_FILE_PROTOCOL* file = nullptr;
  const bool found = !EFI_ERROR(root->Open(root, &file, path, EFI_FILE_MODE_READ, 0));
  if (found) IgnoreStatus(file->Close(file));
  IgnoreStatus(root->Close(root));
  return found;
}

void StartLoaderOn(EFI_HANDLE handle, const CHAR16* path) {
  if (!OnFixedDisk(handle) || !FileExists(handle, path)) return;
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> filePath = FilePathOnHandle(handle, path);
  EFI_HANDLE image = nullptr;
  if (!filePath || EFI_ERROR(LoadBootImage(filePath.Get(), &image))) return;
  SignalProtocolEvent(kBeforeBootEventGuid);
  // A loader that comes back leaves the next disk to try.
  IgnoreStatus(BootServices().StartImage(image, nullptr, nullptr));
}

}  // namespace

void BootOsLoaderOnRequest() {
  auto* loader = LocateProtocolInterface<BOARD_OS_LOADER_PROTOCOL>(BOARD_OS_LOADER_PROTOCOL_GUID);
  if (loader == nullptr) return;
  BoardLoaderRequest request{};
  if (EFI_ERROR(loader->GetLoaderRequest(&request)) || request.Requested != 1 || !loader->LoaderAllowed()) return;
  request.Directory[kBoardLoaderDirectoryLength] = 0;
  // The longest directory fits: the path is never cut.
  CHAR16 path[kLoaderPathLength];
  FormatString(path, kLoaderPathLength, u"EFI\\%s\\Boot\\bootmgfw.efi", request.Directory);
  HandleBuffer fileSystems = HandleBuffer::Locate(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
  for (EFI_HANDLE handle : fileSystems.Handles()) StartLoaderOn(handle, path);
}

// Where pictures come from besides files: firmware-volume files named by
// GUID, and the board's image packs.
#include "gui/files/image_cache.h"
#include "platform/board/image_package.h"
#include "platform/owned.h"
#include "platform/uefi/firmware_volume2.h"
#include "textui/boot_upcalls.h"

namespace {

// Ids of the two indexed runs of an image pack, and the first index of each.
constexpr uint16_t kFirstRunStart = 2384;
constexpr uint16_t kFirstRunEnd = 2414;
constexpr uint16_t kFirstRunBase = 2385;
constexpr uint16_t kSecondRunStart = 2415;
constexpr uint16_t kSecondRunEnd = 2444;

}  // namespace

std::unique_ptr<gfx::Bitmap> DecodeImageFromGuid(const EFI_GUID& file) {
  EFI_HANDLE* handles = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(BootServices().LocateHandleBuffer(ByProtocol, &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, nullptr, &count,
                                                  &handles))) {
    return nullptr;
  }
  void* data = nullptr;
  UINTN size = 0;
  // The reader frees the handles whatever it finds.
  const EFI_STATUS status = ReadFirmwareVolumeFile(file, &data, &size, count, handles);
  PoolPtr<uint8_t> owned(static_cast<uint8_t*>(data));
  if (EFI_ERROR(status) || !owned || size == 0) return nullptr;
  return DecodePictureBytes({owned.Get(), size});
}

std::unique_ptr<gfx::Bitmap> DecodeImageFromPackage(const EFI_GUID& pack, uint16_t id) {
  auto* images = LocateProtocolInterface<IMAGE_PACKAGE_PROTOCOL>(IMAGE_PACKAGE_PROTOCOL_GUID);
  if (images == nullptr) return nullptr;
  void* data = nullptr;
  UINTN size = 0;
  EFI_STATUS status = EFI_NOT_FOUND;
  if (id >= kFirstRunStart && id <= kFirstRunEnd) {
    status = images->GetIndexedImage(&pack, id, kImagePackIndexedSet, id - kFirstRunBase, &data, &size);
  } else if (id >= kSecondRunStart && id <= kSecondRunEnd) {
    status = images->GetIndexedImage(&pack, id, kImagePackIndexedSet, id - kSecondRunStart, &data, &size);
  } else {
    status = images->GetImage(&pack, id, &data, &size);
  }
  // The data stays the protocol's.
  if (status != EFI_SUCCESS || data == nullptr || size == 0) return nullptr;
  return DecodePictureBytes({static_cast<const uint8_t*>(data), size});
}

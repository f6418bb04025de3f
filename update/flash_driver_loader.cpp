// Starting the flash driver of a firmware file.
#include "platform/board/image_verifier.h"
#include "platform/debug_port.h"
#include "update/firmware_image.h"
#include "update/flashupdate.h"

namespace {

constexpr EFI_GUID kCapsuleImageGuid = {0x4A3CA68B, 0x7723, 0x48FB, {0x80, 0x3D, 0x57, 0x8C, 0xC1, 0xFE, 0xC4, 0x4D}};
constexpr UINTN kCapsuleMinimumSize = 28;
constexpr UINTN kCapsuleImageSizeOffset = 24;
constexpr UINTN kCapsuleImageOffsetOffset = 28;

bool Authentic(ByteSpan file) {
  auto* verifier = LocateProtocolInterface<IMAGE_VERIFIER_PROTOCOL>(IMAGE_VERIFIER_PROTOCOL_GUID);
  return verifier != nullptr && verifier->Authenticate(verifier, file.data(), file.size()) == EFI_SUCCESS;
}

// Each handle's own instance goes, not one interface from every handle.
void RemoveEarlierDrivers() {
  HandleBuffer handles = HandleBuffer::Locate(FLASH_DRIVER_PROTOCOL_GUID);
  for (EFI_HANDLE handle : handles.Handles()) {
    void* own = HandleProtocolOn<void>(handle, FLASH_DRIVER_PROTOCOL_GUID);
    if (own != nullptr)
      IgnoreStatus(BootServices().UninstallProtocolInterface(handle, &FLASH_DRIVER_PROTOCOL_GUID, own));
  }
}

}  // namespace

ByteSpan ImageInFile(ByteSpan file) {
  if (file.size() <= kCapsuleMinimumSize || ReadAt<EFI_GUID>(file, 0) != kCapsuleImageGuid ||
      ReadAt<UINT32>(file, kCapsuleImageSizeOffset) != file.size()) {
    return file;
  }
  const UINT16 offset = ReadAt<UINT16>(file, kCapsuleImageOffsetOffset).value_or(0);
  return offset <= file.size() ? file.subspan(offset) : file;
}

EFI_STATUS LoadFlashDriverFromImage(const void* data, UINTN size) {
  if (data == nullptr || size == 0) return EFI_INVALID_PARAMETER;
  const ByteSpan file(static_cast<const UINT8*>(data), size);
  ImageWalk walk;
  auto pe32 = walk.FindSection(ImageInFile(file), kFlashDriverFileGuid, EFI_SECTION_PE32);
  if (!pe32) return pe32.error();
  if (!Authentic(file)) {
    DebugPortLine("update: the file's signature is refused");
    return EFI_SECURITY_VIOLATION;
  }
  const ByteSpan body = SectionBody(*pe32).value();
  RemoveEarlierDrivers();
  EFI_HANDLE image = nullptr;
  EFI_STATUS status = BootServices().LoadImage(FALSE, LibraryServices.ImageHandle, nullptr,
                                               const_cast<UINT8*>(body.data()), body.size(), &image);
  if (EFI_ERROR(status)) return status;
  return BootServices().StartImage(image, nullptr, nullptr);
}

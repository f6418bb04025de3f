#include "board/flash/flash_image.h"

#include "board/flash/code_flash.h"
#include "platform/board/signed_capsule.h"

namespace {

constexpr UINTN kVolumeLengthOffset = 32;
constexpr UINTN kVolumeSignatureOffset = 40;
constexpr UINTN kVolumeHeaderBytes = 56;
constexpr UINT32 kVolumeSignature = 0x4856465F;  // "_FVH"

// The volumes one after another, from the image's start to its end.
bool VolumesFill(ByteSpan image) {
  UINTN at = 0;
  while (at < image.size()) {
    const ByteSpan header = image.subspan(at);
    const auto length = ReadAt<UINT64>(header, kVolumeLengthOffset);
    if (header.size() < kVolumeHeaderBytes || ReadAt<UINT32>(header, kVolumeSignatureOffset) != kVolumeSignature ||
        !length || *length == 0 || *length > header.size()) {
      return false;
    }
    at += *length;
  }
  return true;
}

}  // namespace

std::expected<ByteSpan, FlashRefusal> FlashImageInFile(const void* file) {
  if (file == nullptr) return std::unexpected(FlashRefusal::NotAnImage);
  const auto header = ByteReader(file, sizeof(CAPSULE_FILE_HEADER)).Read<CAPSULE_FILE_HEADER>().value();
  if (header.CapsuleGuid != kFirmwareCapsuleGuid || header.CapsuleImageSize < header.ImageOffset ||
      header.ImageOffset < sizeof header || header.CapsuleImageSize - header.ImageOffset != kCodeFlashSize) {
    return std::unexpected(FlashRefusal::NotAnImage);
  }
  const ByteSpan image(static_cast<const UINT8*>(file) + header.ImageOffset, kCodeFlashSize);
  if (!VolumesFill(image)) return std::unexpected(FlashRefusal::NotAnImage);
  return image;
}

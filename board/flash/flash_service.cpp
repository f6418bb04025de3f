#include "board/flash/flash_service.h"

#include <algorithm>
#include <string_view>

#include "board/flash/code_flash.h"
#include "board/flash/flash_image.h"
#include "build_settings.h"
#include "firmware_version_text.h"
#include "platform/board/firmware_version.h"
#include "platform/owned.h"
#include "platform/services.h"

namespace {

// The version text "M.mm.bbbb.yyyy" as the two parts that callers show one
// after the other: "M.mm" and ".bbbb.yyyy".
constexpr UINTN kVersionSplit = 4;
template <UINTN Begin, UINTN End>
struct VersionPart {
  char text[End - Begin + 1] = {};
  constexpr VersionPart() {
    for (UINTN i = Begin; i < End; ++i) text[i - Begin] = kFirmwareVersionText[i];
  }
};
constexpr UINTN kVersionLength = sizeof(kFirmwareVersionText) - 1;
constinit const VersionPart<0, kVersionSplit> versionMajor;
constinit const VersionPart<kVersionSplit, kVersionLength> versionMinor;

constexpr const char* ErrorText(FlashRefusal refusal) {
  switch (refusal) {
    case FlashRefusal::NotAnImage:
      return "The file is not a firmware image for this flash.";
    case FlashRefusal::OtherModel:
      return "The image is for another board model.";
    case FlashRefusal::EraseFailed:
      return "Erasing the flash failed.";
    case FlashRefusal::WriteFailed:
      return "Writing the flash failed.";
    case FlashRefusal::ReadBackDiffers:
      return "The flash does not read back what was written.";
  }
  return "The flash driver failed.";
}

struct FlashDriverState {
  FLASH_DRIVER_PROTOCOL protocol;
  FLASH_DRIVER_INFO info;
  UINT32 flags;
  volatile UINT32 blocksLeft;
};
extern FlashDriverState state;

UINT32 Refuse(FlashRefusal refusal) {
  state.info.ErrorText = ErrorText(refusal);
  return static_cast<UINT32>(refusal);
}

// The model of the board that we run on, as its firmware-version records give it.
bool RunningOnOurModel() {
  auto* version = LocateProtocolInterface<FIRMWARE_VERSION_PROTOCOL>(FIRMWARE_VERSION_PROTOCOL_GUID);
  void* data = nullptr;
  UINTN size = 0;
  if (version == nullptr || EFI_ERROR(version->GetRecord(kBoardModelTextRecord, &data, &size)) || data == nullptr) {
    return false;
  }
  return std::string_view(static_cast<const char*>(data), size) == std::string_view(kBoardModelText);
}

std::expected<ByteSpan, FlashRefusal> Checked(const void* file) {
  state.blocksLeft = kFlashBlockCount;
  auto image = FlashImageInFile(file);
  if (!image) return image;
  if (!RunningOnOurModel()) return std::unexpected(FlashRefusal::OtherModel);
  return image;
}

bool Erased(ByteSpan bytes) {
  return std::ranges::all_of(bytes, [](UINT8 byte) { return byte == 0xFF; });
}

// Erases and writes one block unless it holds the wanted bytes already.
std::optional<FlashRefusal> WriteBlock(UINTN offset, ByteSpan wanted) {
  if (FlashHolds(offset, wanted)) return std::nullopt;
  if (EFI_ERROR(EraseFlashBlock(offset))) return FlashRefusal::EraseFailed;
  for (UINTN at = 0; at < wanted.size(); at += kFlashWriteBuffer) {
    const ByteSpan chunk = wanted.subspan(at, kFlashWriteBuffer);
    if (!Erased(chunk) && EFI_ERROR(WriteFlashBuffer(offset + at, chunk))) return FlashRefusal::WriteFailed;
  }
  if (!FlashHolds(offset, wanted)) return FlashRefusal::ReadBackDiffers;
  return std::nullopt;
}

UINT32 EFIAPI CheckImage(const void* file, FLASH_PROGRESS_NOTIFY, UINT32) {
  auto image = Checked(file);
  return image ? 0 : Refuse(image.error());
}

UINT32 EFIAPI FlashImage(const void* file, FLASH_PROGRESS_NOTIFY progress, UINT32 interval) {
  auto image = Checked(file);
  if (!image) return Refuse(image.error());
  for (UINTN block = 0; block < kFlashBlockCount; ++block) {
    const UINTN offset = block * kFlashEraseBlock;
    if (auto failed = WriteBlock(offset, image->subspan(offset, kFlashEraseBlock))) return Refuse(*failed);
    state.blocksLeft = static_cast<UINT32>(kFlashBlockCount - block - 1);
    const bool last = state.blocksLeft == 0;
    if (progress != nullptr && (last || (interval != 0 && (block + 1) % interval == 0))) progress();
  }
  return 0;
}

constinit FlashDriverState state = {
    .protocol = {.Reserved = 0, .Info = &state.info, .FlashImage = FlashImage, .CheckImage = CheckImage},
    .info = {.Reserved0 = {},
             .VersionMajor = versionMajor.text,
             .VersionMinor = versionMinor.text,
             .Reserved1 = {},
             .ReleaseDate = kFirmwareDateText,
             .Reserved2 = {},
             .Flags = &state.flags,
             .ProgressCounter = &state.blocksLeft,
             .Model = kBoardModelText,
             .ErrorText = ""},
    .flags = 0,
    .blocksLeft = kFlashBlockCount,
};

}  // namespace

EFI_STATUS InstallFlashDriver() {
  EFI_HANDLE handle = nullptr;
  return BootServices().InstallProtocolInterface(&handle, &FLASH_DRIVER_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &state.protocol);
}

FLASH_DRIVER_PROTOCOL& FlashDriverInterface() { return state.protocol; }

// What the user sees of POST before setup: the boot logo with the board's
// badges, the setup prompt under them (a text line, or a picture on very
// large screens), and the board's boot bitmap.
#include "boot/board_variables.h"
#include "boot/bootflow.h"
#include "boot/passwords.h"
#include "engine/memory.h"
#include "engine/upcalls.h"
#include "platform/board/oem_badging.h"
#include "platform/board/post_manager.h"
#include "platform/owned.h"
#include "platform/uefi/firmware_volume2.h"
#include "textui/bgrt.h"
#include "textui/boot_upcalls.h"
#include "textui/graphics.h"
#include "textui/image_blt.h"
#include "textui/logo_screen.h"

namespace {

constexpr EFI_GUID kDefaultLogoFile = {0x7BB28B99, 0x61BB, 0x11D5, {0x9A, 0x5D, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
constexpr EFI_GUID kBoardPromptImageFile = {
    0x88EAB212, 0xC64F, 0x4DE0, {0xB8, 0x3C, 0x0D, 0xBE, 0x61, 0x4E, 0xEA, 0xCC}};
constexpr UINT8 kNativeLogoMode = 2;
constexpr CHAR16 kPromptText[] = u"Please press DEL or F2 to enter UEFI BIOS setting";
constexpr UINT64 kPromptOffsetY = 60;
constexpr UINT32 kPromptGrey = 0x00989898;
constexpr UINT32 kPromptBlack = 0;
constexpr UINTN kBmpFileSizeOffset = 2;

PoolPtr<UINT8> ReadVolumeFile(const EFI_GUID& file, UINTN* size) {
  EFI_HANDLE* handles = nullptr;
  UINTN count = 0;
  *size = 0;
  if (EFI_ERROR(BootServices().LocateHandleBuffer(ByProtocol, &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, nullptr, &count,
                                                  &handles))) {
    return {};
  }
  void* data = nullptr;
  if (EFI_ERROR(ReadFirmwareVolumeFile(file, &data, size, count, handles))) return {};
  return PoolPtr<UINT8>(static_cast<UINT8*>(data));
}

// The drawn pictures stay for the graphical POST when it named an area.
void ReleasePicture(PoolPtr<UINT8>& picture) {
  if (LogoAreaOverride.Active != 0) static_cast<void>(picture.Release());
  picture.Reset();
}

bool LogoModeIsNative() {
  UINTN size = 0;
  PoolPtr<UINT8> record(GetPasswordVariable(&size));
  return record && size > kPasswordLogoModeOffset && record.Get()[kPasswordLogoModeOffset] == kNativeLogoMode;
}

// The logo: at the top centre of the native mode when the scaled logo is
// chosen, else centred. True when drawn or absent.
bool DrawLogo() {
  UINTN size = 0;
  PoolPtr<UINT8> logo = ReadVolumeFile(kDefaultLogoFile, &size);
  if (!logo) return true;
  ImagePosition position = ImagePosition::Centre;
  ScaledLogoMode = 0;
  if (LogoModeIsNative()) {
    ScaledLogoMode = 1;
    SelectEdidNativeMode();
    position = ImagePosition::TopCentre;
  }
  UINT32 width = 0;
  UINT32 height = 0;
  const bool drawn = !EFI_ERROR(DrawImageAtPosition(logo.Get(), size, position, 0, 0, true, &width, &height));
  ReleasePicture(logo);
  return drawn;
}

// Every badge of every badging driver, each where it asks to be.
bool DrawBadges() {
  bool allDrawn = true;
  HandleBuffer handles = HandleBuffer::Locate(OEM_BADGING_PROTOCOL_GUID);
  for (EFI_HANDLE handle : handles.Handles()) {
    auto* badging = HandleProtocolOn<OEM_BADGING_PROTOCOL>(handle, OEM_BADGING_PROTOCOL_GUID);
    for (UINT32 instance = 0; badging != nullptr;) {
      UINT32 format = 0, location = 0;
      UINT8* image = nullptr;
      UINTN size = 0, x = 0, y = 0;
      if (EFI_ERROR(badging->GetImage(badging, &instance, &format, &image, &size, &location, &x, &y))) break;
      PoolPtr<UINT8> picture(image);
      UINT32 width = 0;
      UINT32 height = 0;
      allDrawn &= !EFI_ERROR(DrawImageAtPosition(picture.Get(), size, static_cast<ImagePosition>(location),
                                                 static_cast<INT64>(x), static_cast<INT64>(y), false, &width, &height));
      ReleasePicture(picture);
    }
  }
  return allDrawn;
}

// The operating system may keep the logo on screen while it starts; only a
// scaled logo is described to it.
void DescribeLogoToOperatingSystem() {
  PoolPtr<UINT8> bitmap(CaptureLogoAreaAsBmp());
  if (!bitmap || ScaledLogoMode == 0) return;
  const PixelRect area = TrackedLogoArea();
  InstallBgrtTable(bitmap.Release(), static_cast<UINT32>(area.X), static_cast<UINT32>(area.Y));
}

}  // namespace

void ShowLogoAndPrompt() {
  LogoTracking.Count = 1;
  const bool logoDrawn = DrawLogo();
  const bool badgesDrawn = DrawBadges();
  LogoTracking.Count = 0;
  if (logoDrawn && badgesDrawn) {
    DescribeLogoToOperatingSystem();
    if (!IsHiResScreen()) {
      IgnoreStatus(PostManagerServices().ShowQuietBootMessage(
          kPromptText, 0, kPromptOffsetY, static_cast<UINT32>(ImagePosition::BottomCentre), kPromptGrey, kPromptBlack));
    }
  }
  UINT32 width = 0;
  UINT32 height = 0;
  if (!EFI_ERROR(GetScreenResolution(&width, &height))) LastLogoScreenSize = {width, height};
}

void ShowHiResPromptImage() {
  if (!IsHiResScreen()) return;
  UINTN size = 0;
  PoolPtr<UINT8> picture = ReadVolumeFile(kBoardPromptImageFile, &size);
  if (!picture) return;
  ScaledLogoMode = 0;
  LogoTracking.Count = 1;
  UINT32 width = 0;
  UINT32 height = 0;
  IgnoreStatus(DrawImageAtPosition(picture.Get(), size, ImagePosition::BottomCentre, 0, 0, true, &width, &height));
  ReleasePicture(picture);
  LogoTracking.Count = 0;
}

// The bitmap goes at the board's coordinates from the screen's top left.
void DrawOemBootBitmap() {
  auto* board = LocateProtocolInterface<BOARD_BOOT_BITMAP_PROTOCOL>(BOARD_BOOT_BITMAP_PROTOCOL_GUID);
  if (board == nullptr) return;
  UINTN x = 0;
  UINTN y = 0;
  UINT8* image = nullptr;
  if (!EFI_ERROR(board->GetBitmap(&x, &y, &image)) && image != nullptr && image[0] == 'B' && image[1] == 'M') {
    UINT32 fileSize = 0;
    __builtin_memcpy(&fileSize, image + kBmpFileSizeOffset, sizeof fileSize);
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels = nullptr;
    UINTN bltSize = 0, height = 0, width = 0;
    if (!EFI_ERROR(ConvertBmpToBlt(image, fileSize, &pixels, &bltSize, &height, &width))) {
      BltImageAtPosition({pixels, static_cast<UINT32>(width), static_cast<UINT32>(height), static_cast<UINT32>(width)},
                         ImagePosition::TopLeft, static_cast<INT64>(x), static_cast<INT64>(y));
    }
    IgnoreStatus(FreePoolAndClear(&pixels));
  }
  IgnoreStatus(board->Finish());
}

void RemoveBgrt() { UninstallBgrtTable(); }

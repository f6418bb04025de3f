// The board's choice to hide the POST prompt: a blank text line over the
// prompt on ordinary screens, a blank picture over the prompt picture on
// high-resolution ones (the same test that chose the picture).
#include "boot/board_hooks.h"
#include "boot/board_variables.h"
#include "engine/upcalls.h"
#include "platform/owned.h"
#include "platform/uefi/firmware_volume2.h"
#include "textui/boot_upcalls.h"
#include "textui/graphics.h"

namespace {

constexpr UINTN kPromptBlanks = 50;
constexpr UINT64 kPromptOffsetY = 60;
constexpr UINT32 kPromptPosition = static_cast<UINT32>(ImagePosition::BottomCentre);
constexpr UINT32 kPromptGrey = 0x00989898;
constexpr UINT32 kPromptBlack = 0;
constexpr EFI_GUID kBoardPromptImageFile = {
    0x88EAB212, 0xC64F, 0x4DE0, {0xB8, 0x3C, 0x0D, 0xBE, 0x61, 0x4E, 0xEA, 0xCC}};
constexpr UINTN kBitmapHeaderSize = 54;

}  // namespace

void HidePostPromptLine() {
  if (BoardKeepsPostPrompt() || IsHiResScreen()) return;
  CHAR16 blanks[kPromptBlanks + 1];
  for (UINTN i = 0; i < kPromptBlanks; ++i) blanks[i] = u' ';
  blanks[kPromptBlanks] = 0;
  // Outside quiet boot there is no prompt line to cover.
  IgnoreStatus(PostManagerServices().ShowQuietBootMessage(blanks, 0, kPromptOffsetY, kPromptPosition, kPromptGrey,
                                                          kPromptBlack));
}

void DrawBoardPromptImage() {
  if (!IsHiResScreen() || BoardKeepsPostPrompt()) return;
  EFI_HANDLE* handles = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(BootServices().LocateHandleBuffer(ByProtocol, &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, nullptr, &count,
                                                  &handles))) {
    return;
  }
  void* file = nullptr;
  UINTN size = 0;
  if (EFI_ERROR(ReadFirmwareVolumeFile(kBoardPromptImageFile, &file, &size, count, handles))) return;
  PoolPtr<UINT8> picture(static_cast<UINT8*>(file));
  if (size <= kBitmapHeaderSize) return;
  // The same picture in black covers the prompt where it was drawn.
  __builtin_memset(picture.Get() + kBitmapHeaderSize, 0, size - kBitmapHeaderSize);
  UINT32 shownWidth = 0;
  UINT32 shownHeight = 0;
  IgnoreStatus(
      DrawImageAtPosition(picture.Get(), size, ImagePosition::BottomCentre, 0, 0, false, &shownWidth, &shownHeight));
}

// Screen capture: F12 anywhere in setup takes the frame as it was when the
// key was pressed and, once the user has picked a USB drive on a small
// page, writes it there as a 32-bit BMP file. This module owns the frame
// copy and the drive page between the key and the choice.
#pragma once

#include <cstdint>
#include <span>

#include "frontend/item_tree.h"
#include "platform/owned.h"
#include "platform/uefi/simple_file_system.h"

struct ScreenCaptureState {
  uint8_t* frame = nullptr;  // owned copy, rows of width x 4 bytes, top row first
  UINTN frame_bytes = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  ItemNode* page = nullptr;  // where F12 was pressed
  ItemDescriptor* focus = nullptr;
  ItemNode* nodes = nullptr;  // the drive page's node array, owned
  ItemNode* root = nullptr;
  uint8_t no_drive_box_open = 0;
};
extern constinit ScreenCaptureState ScreenCapture;

// F12 writes the screen to a USB drive as a picture.
void CaptureScreenToUsb();
void BuildScreenCaptureDrivePage();
// The drive list's callback: -1 asks for the drives, -2 the list was left,
// any other value is the chosen drive.
void OnScreenCaptureDriveChoice(ItemDescriptor* descriptor, int32_t choice);
// Esc on the drive page.
void OnScreenCapturePageKey(ItemDescriptor* descriptor);
// Back to the page and focus of the moment F12 was pressed.
void LeaveScreenCapturePage(ItemDescriptor* descriptor);
// Takes the drive page off the screen and frees it. Its widgets are
// detached once, and only after the handler that asked has returned.
void CloseScreenCaptureDrivePage();
// Frees the frame copy and the drive page at the end of the session.
void ReleaseScreenCapture();

// The BMP file of a frame: a 54-byte header, then the rows from the bottom
// one up, each pixel's four bytes unchanged (pure). Empty without memory.
inline constexpr UINTN kBmpHeaderBytes = 54;
PoolPtr<uint8_t> BuildScreenBmp(std::span<const uint8_t> frame, uint32_t width, uint32_t height, UINTN* size);
// Writes the frame as a BMP file from offset 0: EFI_OUT_OF_RESOURCES without
// memory, EFI_UNSUPPORTED when not every byte was written.
EFI_STATUS WriteScreenBmp(EFI_FILE_PROTOCOL* file, std::span<const uint8_t> frame, uint32_t width, uint32_t height);
// "fsN:\YYMMDDhhmmss.BMP" for the volume path and the time.
void FormatCaptureFileName(std::span<CHAR16> name, const CHAR16* volume, const EFI_TIME& time);

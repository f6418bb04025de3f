// A graphics output with the emulated board's mode list (1024x600 comes
// before 1024x768; it starts at 1280x800), a real frame buffer and Blt with
// the bounds checks of real firmware. Tests read pixels and count Blt calls.
#pragma once

#include <vector>

#include "platform/services.h"
#include "platform/uefi/graphics_output.h"
#include "tests/firmware/protocols.h"

class FakeGraphicsOutput {
 public:
  explicit FakeGraphicsOutput(FakeProtocols& protocols);
  FakeGraphicsOutput(const FakeGraphicsOutput&) = delete;
  FakeGraphicsOutput& operator=(const FakeGraphicsOutput&) = delete;

  EFI_HANDLE Handle() const { return handle_; }
  EFI_GRAPHICS_OUTPUT_PROTOCOL* Protocol() { return &protocol_.protocol; }
  UINT32 Width() const { return info_.HorizontalResolution; }
  UINT32 Height() const { return info_.VerticalResolution; }
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL Pixel(UINT32 x, UINT32 y) const { return frame_[y * Width() + x]; }
  UINTN BltCalls() const { return blt_calls_; }

  struct Bound {
    EFI_GRAPHICS_OUTPUT_PROTOCOL protocol;
    FakeGraphicsOutput* owner;
  };

  EFI_STATUS QueryMode(UINT32 mode, UINTN* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info);
  EFI_STATUS SetMode(UINT32 mode);
  EFI_STATUS Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN sourceX,
                 UINTN sourceY, UINTN destinationX, UINTN destinationY, UINTN width, UINTN height, UINTN delta);

 private:
  bool Fits(UINTN x, UINTN y, UINTN width, UINTN height) const;

  Bound protocol_{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode_{};
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION info_{};
  EFI_HANDLE handle_ = nullptr;
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> frame_;
  UINTN blt_calls_ = 0;
};

#include "tests/firmware/graphics_output.h"

#include <algorithm>
#include <cstring>

namespace {

struct Resolution {
  UINT32 width;
  UINT32 height;
};
constexpr Resolution kModes[] = {{640, 480}, {800, 600}, {1024, 600}, {1024, 768}, {1280, 800}};
constexpr UINT32 kStartMode = 4;
constexpr UINTN kPixelSize = sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);

FakeGraphicsOutput& Owner(EFI_GRAPHICS_OUTPUT_PROTOCOL* self) {
  return *reinterpret_cast<FakeGraphicsOutput::Bound*>(self)->owner;
}

EFI_STATUS EFIAPI QueryModeThunk(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, UINT32 mode, UINTN* size,
                                 EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  return Owner(self).QueryMode(mode, size, info);
}
EFI_STATUS EFIAPI SetModeThunk(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, UINT32 mode) { return Owner(self).SetMode(mode); }
EFI_STATUS EFIAPI BltThunk(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                           EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, UINTN sx, UINTN sy, UINTN dx, UINTN dy,
                           UINTN width, UINTN height, UINTN delta) {
  return Owner(self).Blt(buffer, operation, sx, sy, dx, dy, width, height, delta);
}

EFI_GRAPHICS_OUTPUT_MODE_INFORMATION Information(const Resolution& resolution) {
  return {0, resolution.width, resolution.height, PixelBlueGreenRedReserved8BitPerColor, {}, resolution.width};
}

}  // namespace

FakeGraphicsOutput::FakeGraphicsOutput(FakeProtocols& protocols) {
  protocol_.protocol = {QueryModeThunk, SetModeThunk, BltThunk, &mode_};
  protocol_.owner = this;
  mode_.MaxMode = static_cast<UINT32>(std::size(kModes));
  mode_.Info = &info_;
  mode_.SizeOfInfo = sizeof(info_);
  IgnoreStatus(SetMode(kStartMode));
  IgnoreStatus(protocols.InstallProtocolInterface(&handle_, &EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, &protocol_));
}

// The information block is the caller's to free, from pool.
EFI_STATUS FakeGraphicsOutput::QueryMode(UINT32 mode, UINTN* size, EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  if (size == nullptr || info == nullptr || mode >= std::size(kModes)) return EFI_INVALID_PARAMETER;
  void* block = nullptr;
  if (EFI_ERROR(LibraryServices.BootServices->AllocatePool(EfiBootServicesData, sizeof(**info), &block))) {
    return EFI_OUT_OF_RESOURCES;
  }
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION information = Information(kModes[mode]);
  std::memcpy(block, &information, sizeof(information));
  *info = static_cast<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION*>(block);
  *size = sizeof(information);
  return EFI_SUCCESS;
}

EFI_STATUS FakeGraphicsOutput::SetMode(UINT32 mode) {
  if (mode >= std::size(kModes)) return EFI_UNSUPPORTED;
  mode_.Mode = mode;
  info_ = Information(kModes[mode]);
  frame_.assign(static_cast<UINTN>(Width()) * Height(), EFI_GRAPHICS_OUTPUT_BLT_PIXEL{});
  mode_.FrameBufferBase = reinterpret_cast<EFI_PHYSICAL_ADDRESS>(frame_.data());
  mode_.FrameBufferSize = frame_.size() * kPixelSize;
  return EFI_SUCCESS;
}

bool FakeGraphicsOutput::Fits(UINTN x, UINTN y, UINTN width, UINTN height) const {
  return x <= Width() && y <= Height() && width <= Width() - x && height <= Height() - y;
}

EFI_STATUS FakeGraphicsOutput::Blt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                                   UINTN sourceX, UINTN sourceY, UINTN destinationX, UINTN destinationY, UINTN width,
                                   UINTN height, UINTN delta) {
  ++blt_calls_;
  if (operation >= EfiGraphicsOutputBltOperationMax || width == 0 || height == 0) return EFI_INVALID_PARAMETER;
  if (operation != EfiBltVideoToVideo && buffer == nullptr) return EFI_INVALID_PARAMETER;
  const UINTN stride = delta == 0 ? width : delta / kPixelSize;
  const bool fromVideo = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
  const bool toVideo = operation != EfiBltVideoToBltBuffer;
  if (fromVideo && !Fits(sourceX, sourceY, width, height)) return EFI_INVALID_PARAMETER;
  if (toVideo && !Fits(destinationX, destinationY, width, height)) return EFI_INVALID_PARAMETER;
  auto video = [this](UINTN x, UINTN y) -> EFI_GRAPHICS_OUTPUT_BLT_PIXEL& { return frame_[y * Width() + x]; };
  // Rows go bottom-up when a copy within video moves down, so overlap is safe.
  const bool backwards = operation == EfiBltVideoToVideo && destinationY > sourceY;
  for (UINTN step = 0; step < height; ++step) {
    const UINTN row = backwards ? height - 1 - step : step;
    switch (operation) {
      case EfiBltVideoFill:
        std::fill_n(&video(destinationX, destinationY + row), width, buffer[0]);
        break;
      case EfiBltVideoToBltBuffer:
        std::memcpy(&buffer[(destinationY + row) * stride + destinationX], &video(sourceX, sourceY + row),
                    width * kPixelSize);
        break;
      case EfiBltBufferToVideo:
        std::memcpy(&video(destinationX, destinationY + row), &buffer[(sourceY + row) * stride + sourceX],
                    width * kPixelSize);
        break;
      default:
        std::memmove(&video(destinationX, destinationY + row), &video(sourceX, sourceY + row), width * kPixelSize);
    }
  }
  return EFI_SUCCESS;
}

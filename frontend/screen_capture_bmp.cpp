// The BMP file of a captured frame and its name.
#include <cstring>

#include "engine/format.h"
#include "frontend/screen_capture.h"
#include "frontend/usb_files.h"

namespace {

// The file and info headers of an uncompressed 32-bit picture stored
// bottom-up, as one packed little-endian record.
#pragma pack(push, 1)
struct BmpHeader {
  char signature[2];
  uint32_t file_size;
  uint32_t reserved;
  uint32_t pixel_offset;
  uint32_t info_size;
  int32_t width;
  int32_t height;
  uint16_t planes;
  uint16_t bits_per_pixel;
  uint32_t compression;
  uint32_t image_size;
  int32_t horizontal_resolution;
  int32_t vertical_resolution;
  uint32_t colours_used;
  uint32_t important_colours;
};
#pragma pack(pop)
static_assert(sizeof(BmpHeader) == kBmpHeaderBytes);
static_assert(offsetof(BmpHeader, width) == 18);
static_assert(offsetof(BmpHeader, image_size) == 34);

constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint16_t kBitsPerPixel = 32;
constexpr UINTN kPixelBytes = 4;
constexpr uint16_t kYearBase = 2000;

}  // namespace

PoolPtr<uint8_t> BuildScreenBmp(std::span<const uint8_t> frame, uint32_t width, uint32_t height, UINTN* size) {
  const UINTN row_bytes = UINTN{width} * kPixelBytes;
  const UINTN image_bytes = row_bytes * height;
  if (size != nullptr) *size = 0;
  if (width == 0 || height == 0 || frame.size() < image_bytes) return {};
  PoolPtr<uint8_t> file = AllocateZeroed<uint8_t>(kBmpHeaderBytes + image_bytes);
  if (!file) return {};
  const BmpHeader header{
      .signature = {'B', 'M'},
      .file_size = static_cast<uint32_t>(kBmpHeaderBytes + image_bytes),
      .reserved = 0,
      .pixel_offset = static_cast<uint32_t>(kBmpHeaderBytes),
      .info_size = kInfoHeaderBytes,
      .width = static_cast<int32_t>(width),
      .height = static_cast<int32_t>(height),
      .planes = 1,
      .bits_per_pixel = kBitsPerPixel,
      .compression = 0,
      .image_size = static_cast<uint32_t>(image_bytes),
      .horizontal_resolution = 0,
      .vertical_resolution = 0,
      .colours_used = 0,
      .important_colours = 0,
  };
  std::memcpy(file.Get(), &header, sizeof(header));
  uint8_t* out = file.Get() + kBmpHeaderBytes;
  for (uint32_t row = height; row-- > 0;) {
    std::memcpy(out, frame.data() + row * row_bytes, row_bytes);
    out += row_bytes;
  }
  if (size != nullptr) *size = kBmpHeaderBytes + image_bytes;
  return file;
}

EFI_STATUS WriteScreenBmp(EFI_FILE_PROTOCOL* file, std::span<const uint8_t> frame, uint32_t width, uint32_t height) {
  UINTN size = 0;
  PoolPtr<uint8_t> bmp = BuildScreenBmp(frame, width, height, &size);
  if (!bmp) return EFI_OUT_OF_RESOURCES;
  UINTN written = 0;
  return WriteFileBuffer(file, bmp.Get(), &written, size) == size ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

void FormatCaptureFileName(std::span<CHAR16> name, const CHAR16* volume, const EFI_TIME& time) {
  FormatString(name.data(), name.size(), u"%s%02d%02d%02d%02d%02d%02d.BMP", volume, time.Year - kYearBase, time.Month,
               time.Day, time.Hour, time.Minute, time.Second);
}

// The Blt converters' buffer rules over a boot-services pool that counts
// its blocks and can refuse an allocation.
#include "textui/image_blt.h"

#include <gtest/gtest.h>

#include <set>

#include "gfx/decode/jpeg_decode.h"
#include "platform/services.h"
#include "tests/host/gfx/decode/jpeg_builder.h"
#include "tests/host/gfx/decode/reference_tools.h"

namespace {

using Bytes = std::vector<uint8_t>;
using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

struct Pool {
  std::set<void*> live;
  int allocations = 0;
  bool refuse = false;
  int badFrees = 0;
};
Pool pool;

EFI_STATUS EFIAPI AllocateFromPool(EFI_MEMORY_TYPE, UINTN size, void** buffer) {
  ++pool.allocations;
  if (pool.refuse) return EFI_OUT_OF_RESOURCES;
  *buffer = std::malloc(size);
  pool.live.insert(*buffer);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FreeToPool(void* buffer) {
  if (pool.live.erase(buffer) == 0) {
    ++pool.badFrees;
    return EFI_INVALID_PARAMETER;
  }
  std::free(buffer);
  return EFI_SUCCESS;
}

class ImageBlt : public testing::Test {
 protected:
  void SetUp() override {
    pool = Pool{};
    services_.AllocatePool = AllocateFromPool;
    services_.FreePool = FreeToPool;
    LibraryServices.BootServices = &services_;
  }
  void TearDown() override {
    EXPECT_EQ(pool.badFrees, 0);
    EXPECT_TRUE(pool.live.empty()) << pool.live.size() << " pool blocks left";
    LibraryServices.BootServices = nullptr;
  }
  static void Free(BltPixel* buffer) { IgnoreStatus(FreeToPool(buffer)); }

 private:
  EFI_BOOT_SERVICES services_{};
};

void Store32(Bytes& file, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// 3 x 2 pixels of 24 bits: 9 bytes of pixels and 3 of padding a row.
Bytes ThreeByTwo() {
  Bytes file(54 + 24, 0);
  file[0] = 'B';
  file[1] = 'M';
  Store32(file, 10, 54);
  Store32(file, 14, 40);
  Store32(file, 18, 3);
  Store32(file, 22, 2);
  file[26] = 1;
  file[28] = 24;
  for (int row = 0; row < 2; ++row) {
    for (int x = 0; x < 3; ++x) {
      const size_t at = 54 + row * 12 + x * 3;
      file[at] = static_cast<uint8_t>(10 * x + 1);     // blue
      file[at + 1] = static_cast<uint8_t>(100 + row);  // green
      file[at + 2] = 200;                              // red
    }
  }
  return file;
}

TEST_F(ImageBlt, BmpIntoANewPoolBlock) {
  const Bytes file = ThreeByTwo();
  BltPixel* buffer = nullptr;
  UINTN size = 0, height = 0, width = 0;
  ASSERT_EQ(ConvertBmpToBlt(file.data(), file.size(), &buffer, &size, &height, &width), EFI_SUCCESS);
  EXPECT_EQ(size, 3u * 2 * 4);
  EXPECT_EQ(width, 3u);
  EXPECT_EQ(height, 2u);
  // The second stored row is the top one.
  EXPECT_EQ(buffer[0].Green, 101);
  EXPECT_EQ(buffer[3].Green, 100);
  EXPECT_EQ(buffer[2].Blue, 21);
  EXPECT_EQ(buffer[5].Red, 200);
  EXPECT_EQ(buffer[5].Reserved, 0);
  Free(buffer);
}

TEST_F(ImageBlt, CallerBuffers) {
  const Bytes file = ThreeByTwo();
  std::vector<BltPixel> pixels(6, BltPixel{0xAB, 0xAB, 0xAB, 0xAB});
  BltPixel* buffer = pixels.data();
  UINTN size = 3 * 2 * 4 - 1, height = 0, width = 0;
  EXPECT_EQ(ConvertBmpToBlt(file.data(), file.size(), &buffer, &size, &height, &width), EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 24u);
  EXPECT_EQ(pixels[0].Blue, 0xAB);
  ASSERT_EQ(ConvertBmpToBlt(file.data(), file.size(), &buffer, &size, &height, &width), EFI_SUCCESS);
  EXPECT_EQ(buffer, pixels.data());
  EXPECT_EQ(pixels[0].Green, 101);
  EXPECT_EQ(pixels[0].Reserved, 0xAB);  // the converter writes colours only
  EXPECT_EQ(pool.allocations, 0);
}

TEST_F(ImageBlt, RefusedFilesAndShortPoolLeaveNoBuffer) {
  Bytes badDepth = ThreeByTwo();
  badDepth[28] = 16;
  Bytes truncated = ThreeByTwo();
  truncated.resize(truncated.size() - 4);
  BltPixel* buffer = nullptr;
  UINTN size = 0, height = 0, width = 0;
  EXPECT_EQ(ConvertBmpToBlt(badDepth.data(), badDepth.size(), &buffer, &size, &height, &width), EFI_UNSUPPORTED);
  EXPECT_EQ(ConvertBmpToBlt(truncated.data(), truncated.size(), &buffer, &size, &height, &width), EFI_UNSUPPORTED);
  EXPECT_EQ(pool.allocations, 0);
  pool.refuse = true;
  const Bytes file = ThreeByTwo();
  EXPECT_EQ(ConvertBmpToBlt(file.data(), file.size(), &buffer, &size, &height, &width), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(buffer, nullptr);
}

// A picture of flat 8 x 8 blocks, each its own grey.
Bytes FlatJpeg(uint16_t width, uint16_t height) {
  jpeg_builder::Options options;
  options.width = width;
  options.height = height;
  jpeg_builder::BitWriter bits;
  const int blocks = (width + 7) / 8 * ((height + 7) / 8);
  for (int i = 0; i < blocks; ++i) {
    jpeg_builder::FlatBlock(bits, i % 2 == 0 ? 16 * (i % 7) : -16 * (i % 7));
    jpeg_builder::FlatBlock(bits, 0);
    jpeg_builder::FlatBlock(bits, 0);
  }
  return jpeg_builder::Build(options, bits.Finish());
}

// What the decoder core gives for the picture, cut to its size.
gfx::DecodedPicture CoreDecode(const Bytes& file) {
  auto stream = gfx::ReadJpegMarkers(picture_tools::View(file));
  gfx::DecodedPicture picture;
  EXPECT_TRUE(stream && picture.Allocate(stream->frame.width, stream->frame.height));
  EXPECT_TRUE(gfx::DecodeJpegImage(*stream, picture.Target()));
  return picture;
}

void ExpectSamePixels(const BltPixel* buffer, const gfx::DecodedPicture& picture) {
  for (uint64_t i = 0; i < uint64_t{picture.width} * picture.height; ++i) {
    const uint32_t expected = picture.pixels[i];
    ASSERT_EQ(buffer[i].Red, expected >> 16 & 0xFF) << i;
    ASSERT_EQ(buffer[i].Green, expected >> 8 & 0xFF) << i;
    ASSERT_EQ(buffer[i].Blue, expected & 0xFF) << i;
  }
}

TEST_F(ImageBlt, JpegWidthsOffTheBlockGridAreCompacted) {
  const Bytes file = FlatJpeg(100, 50);
  BltPixel* buffer = nullptr;
  UINTN size = 0, height = 0, width = 0, rowWidth = 0;
  ASSERT_EQ(ConvertJpegToBlt(file.data(), file.size(), &buffer, &size, &height, &width, &rowWidth), EFI_SUCCESS);
  EXPECT_EQ(width, 100u);
  EXPECT_EQ(rowWidth, 100u);
  EXPECT_EQ(height, 50u);
  EXPECT_EQ(size, 100u * 50 * 4);
  ExpectSamePixels(buffer, CoreDecode(file));
  Free(buffer);
}

TEST_F(ImageBlt, JpegOnTheBlockGridKeepsItsPaddedRows) {
  const Bytes file = FlatJpeg(96, 50);
  BltPixel* buffer = nullptr;
  UINTN size = 0, height = 0, width = 0, rowWidth = 0;
  ASSERT_EQ(ConvertJpegToBlt(file.data(), file.size(), &buffer, &size, &height, &width, &rowWidth), EFI_SUCCESS);
  EXPECT_EQ(size, 96u * 64 * 4);
  EXPECT_EQ(height, 50u);
  EXPECT_EQ(rowWidth, 96u);
  ExpectSamePixels(buffer, CoreDecode(file));
  Free(buffer);
}

TEST_F(ImageBlt, JpegInACallerBufferIsCompactedInPlaceAndNeverFreed) {
  const Bytes file = FlatJpeg(100, 50);
  std::vector<BltPixel> pixels(112 * 64);
  BltPixel* buffer = pixels.data();
  UINTN size = pixels.size() * 4 - 1, height = 0, width = 0, rowWidth = 0;
  EXPECT_EQ(ConvertJpegToBlt(file.data(), file.size(), &buffer, &size, &height, &width, &rowWidth),
            EFI_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 112u * 64 * 4);
  ASSERT_EQ(ConvertJpegToBlt(file.data(), file.size(), &buffer, &size, &height, &width, &rowWidth), EFI_SUCCESS);
  EXPECT_EQ(buffer, pixels.data());
  EXPECT_EQ(size, 100u * 50 * 4);
  ExpectSamePixels(buffer, CoreDecode(file));

  // Cut inside its data: refused, the caller's buffer stays the caller's.
  const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() - 20));
  size = pixels.size() * 4;
  EXPECT_EQ(ConvertJpegToBlt(cut.data(), cut.size(), &buffer, &size, &height, &width, &rowWidth), EFI_UNSUPPORTED);
  EXPECT_EQ(buffer, pixels.data());
  EXPECT_EQ(pool.allocations, 0);
}

TEST_F(ImageBlt, FailedJpegDecodeFreesItsOwnBuffer) {
  const Bytes file = FlatJpeg(100, 50);
  const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() - 20));
  BltPixel* buffer = nullptr;
  UINTN size = 0, height = 0, width = 0, rowWidth = 0;
  EXPECT_EQ(ConvertJpegToBlt(cut.data(), cut.size(), &buffer, &size, &height, &width, &rowWidth), EFI_UNSUPPORTED);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(pool.allocations, 1);
}

TEST_F(ImageBlt, JpegTooLargeIsRefusedBeforeAllocating) {
  jpeg_builder::Options options;
  options.width = 65535;
  options.height = 65535;
  const Bytes file = jpeg_builder::Build(options, {});
  BltPixel* buffer = nullptr;
  UINTN size = 0, height = 0, width = 0, rowWidth = 0;
  EXPECT_EQ(ConvertJpegToBlt(file.data(), file.size(), &buffer, &size, &height, &width, &rowWidth), EFI_UNSUPPORTED);
  EXPECT_EQ(pool.allocations, 0);
}

}  // namespace

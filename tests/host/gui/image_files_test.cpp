/*
 * Checks how files and pictures are found, read, decoded and cached. Three in-memory volumes hold
 * the files, and a fake image package answers pack ids through protocol functions that count or
 * record the calls. Names go through OpenFileByUrl to a volume or the embedded font, while the
 * image loaders turn file data into bitmaps that are kept and shared. The caches outlast a single
 * lookup, so TearDown releases them and then checks that no volume has a file open.
 */
#include <cstring>
#include <vector>

#include "gui/files/embedded_font.h"
#include "gui/files/image_cache.h"
#include "gui/files/stream_file.h"
#include "gui/layer.h"
#include "platform/board/image_package.h"
#include "platform/services.h"
#include "tests/host/frontend/memory_volume.h"
#include "tests/host/gui/runtime_fixture.h"

namespace {

// A 24-bit BMP of one row of `width` pixels of the colour (B, G, R).
std::vector<UINT8> OneRowBmp(uint32_t width, UINT8 b, UINT8 g, UINT8 r) {
  // BMP rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and become 12, while 4
  // pixels take exactly 12.
  const uint32_t row = (width * 3 + 3) & ~3U;
  std::vector<UINT8> file(54 + row, 0);
  // Copies bytes because the header fields sit at offsets such as 2 and 10, which are not aligned
  // for a 32-bit write.
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  // The pixels start after the 14-byte file header and the 40-byte info header, 14 + 40 = 54.
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, 1);
  file[26] = 1;
  file[28] = 24;
  for (uint32_t x = 0; x < width; ++x) {
    file[54 + x * 3] = b;
    file[54 + x * 3 + 1] = g;
    file[54 + x * 3 + 2] = r;
  }
  return file;
}

// The board's image packs, answering every id with one picture.
struct FakeImagePackage {
  IMAGE_PACKAGE_PROTOCOL protocol{};
  std::vector<UINT8> picture = OneRowBmp(3, 0, 0, 255);
  std::vector<INT32> indices;
  int plain_calls = 0;
};
// The protocol's entries are plain functions without an object, so they reach the fake through
// this pointer.
FakeImagePackage* package = nullptr;

EFI_STATUS Serve(void** data, UINTN* size) {
  *data = package->picture.data();
  *size = package->picture.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetImage(const EFI_GUID*, UINT16, void** data, UINTN* size) {
  ++package->plain_calls;
  return Serve(data, size);
}

EFI_STATUS EFIAPI GetIndexedImage(const EFI_GUID*, UINT16, UINT32 set, INT32 index, void** data, UINTN* size) {
  // Only the indexed calls leave their index behind, and only the plain ones raise plain_calls, so
  // a test can tell which way an id went.
  EXPECT_EQ(set, kImagePackIndexedSet);
  package->indices.push_back(index);
  return Serve(data, size);
}

constexpr EFI_GUID kSomePack = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};

class ImageFilesTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    for (auto& volume : volumes) {
      // A null handle makes the protocol service create a new one, so each volume gets a handle of
      // its own.
      EFI_HANDLE handle = nullptr;
      ASSERT_EQ(
          fake.Protocols().InstallProtocolInterface(&handle, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, volume.Protocol()),
          EFI_SUCCESS);
      handles.push_back(handle);
    }
    // Makes the middle volume the device the driver was loaded from, which is the one searched
    // first.
    fake.LoadedImage().DeviceHandle = handles[1];
  }
  void TearDown() override {
    // Cached pictures would otherwise carry over into the next test and hide a load that it
    // expects to see.
    ReleaseImageCaches();
    for (auto& volume : volumes) EXPECT_EQ(volume.OpenCount(), 0U);
    if (package != nullptr)
      IgnoreStatus(fake.Protocols().UninstallProtocolInterface(package_handle, &IMAGE_PACKAGE_PROTOCOL_GUID,
                                                               &package->protocol));
    package = nullptr;
    RuntimeTest::TearDown();
  }
  void InstallPackage(FakeImagePackage& fake_package) {
    fake_package.protocol.GetImage = GetImage;
    fake_package.protocol.GetIndexedImage = GetIndexedImage;
    package = &fake_package;
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&package_handle, &IMAGE_PACKAGE_PROTOCOL_GUID,
                                                        &fake_package.protocol),
              EFI_SUCCESS);
  }
  std::vector<MemoryVolume> volumes = std::vector<MemoryVolume>(3);
  std::vector<EFI_HANDLE> handles;
  EFI_HANDLE package_handle = nullptr;
};

TEST_F(ImageFilesTest, NamesReachTheEmbeddedFontOrTheVolumesInOrder) {
  // Every file has its own size, from 10 to 14, so the size alone tells which one was opened.
  // \a.png exists on two volumes, and 11 shows that the driver's own won.
  volumes[0].AddFile(u"\\a.png", std::vector<UINT8>(10));
  volumes[1].AddFile(u"\\a.png", std::vector<UINT8>(11));  // the driver's own volume
  volumes[2].AddFile(u"\\img\\b.png", std::vector<UINT8>(12));
  volumes[0].AddFile(u"\\fs:\\c.png", std::vector<UINT8>(13));
  volumes[0].AddFile(u"\\img\\d.png", std::vector<UINT8>(14));
  struct Case {
    const char* name;
    std::optional<uint32_t> size;  // none: not opened
  };
  const Case cases[] = {
      {"FILE://a.png", 11},             // the scheme in any case; the own volume first
      {"file://fs2:\\img\\b.png", 12},  // an explicit path
      {"file://fs7:\\img\\d.png", 14},  // found nowhere: retried on every volume
      {"file://fs:\\c.png", 13},        // not explicit: after each volume's prefix
      {"file://missing.png", std::nullopt},
      {"droidsans.ttf", std::nullopt},
      {"file://DroidSans.ttf", std::nullopt},
  };
  for (const Case& c : cases) {
    StreamFilePtr file = OpenFileByUrl(c.name, kStreamRead);
    ASSERT_EQ(file != nullptr, c.size.has_value()) << c.name;
    if (file == nullptr) continue;
    EXPECT_EQ(file->Size(), *c.size) << c.name;
    EXPECT_EQ(file->Kind(), StreamKind::kLibrary);
  }
  // The spellings in the table do not open the font, but the constant itself does, and it yields a
  // stream over memory and not a file on a volume.
  StreamFilePtr font = OpenFileByUrl(kEmbeddedFontName, kStreamRead);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Kind(), StreamKind::kMemory);
  EXPECT_EQ(font->Size(), EmbeddedFontData().size());
  EXPECT_GT(font->Size(), 10000U);
}

TEST_F(ImageFilesTest, ReadsAreAllOrNothingAndSeeksStayInsideTheFile) {
  std::vector<uint8_t> data(100);
  // Each byte equals its offset, so the first byte read shows where the read began.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  volumes[1].AddFile(u"\\f.bin", data);
  StreamFile memory(data, kStreamRead);
  StreamFilePtr library = OpenFileByUrl("file://f.bin", kStreamRead);
  ASSERT_NE(library, nullptr);
  // The memory stream and the volume file must behave alike, so both go through the same steps.
  for (StreamFile* file : {&memory, library.get()}) {
    uint8_t buffer[40] = {};
    ASSERT_EQ(file->Seek(70, SeekOrigin::kStart), EFI_SUCCESS);
    // From 70, a read of 40 would end at 110 in a file of 100 bytes. It returns nothing and leaves
    // the position alone, while 30 bytes fit exactly.
    EXPECT_EQ(file->Read(buffer, 40), 0U);
    EXPECT_EQ(file->Position(), 70U);
    EXPECT_EQ(file->Read(buffer, 30), 30U);
    EXPECT_EQ(buffer[0], 70);
    ASSERT_EQ(file->Seek(30, SeekOrigin::kStart), EFI_SUCCESS);
    EXPECT_EQ(file->Seek(20, SeekOrigin::kCurrent), EFI_SUCCESS);
    EXPECT_EQ(file->Position(), 50U);
    // 101 is one past the last valid position. The failed seek keeps the position at 50, and the
    // end itself, 100, is allowed.
    EXPECT_EQ(file->Seek(101, SeekOrigin::kStart), EFI_INVALID_PARAMETER);
    EXPECT_EQ(file->Position(), 50U);
    EXPECT_EQ(file->Seek(0, SeekOrigin::kEnd), EFI_SUCCESS);
    EXPECT_EQ(file->Position(), 100U);
  }
}

TEST_F(ImageFilesTest, PicturesAreDecodedOnceAndMissingOnesShowThePlaceholder) {
  PlaceholderImage& holder = GetPlaceholderImage();
  EXPECT_EQ(holder.bitmap, nullptr) << "no invalid.png anywhere";
  // With no placeholder loaded either, a missing picture gives a null pointer, which callers must
  // expect.
  EXPECT_EQ(LoadImageCached(holder, "file://none.bmp"), nullptr);
  volumes[2].AddFile(u"\\red.bmp", OneRowBmp(4, 0, 0, 255));
  const gfx::Bitmap* first = LoadImageCached(holder, "file://red.bmp");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 4);
  EXPECT_EQ(first->At(0, 0), 0xFFFF0000U);
  // The file now holds a picture 9 pixels wide. Getting the same bitmap back shows that the name
  // was answered from the cache and the file not read again.
  volumes[2].AddFile(u"\\red.bmp", OneRowBmp(9, 0, 0, 255));
  EXPECT_EQ(LoadImageCached(holder, "file://red.bmp"), first) << "decoded once";
}

TEST_F(ImageFilesTest, ThePlaceholderStandsInOnceItsFileExists) {
  // The data is a BMP under a .png name and still decodes, so the extension does not decide the
  // format.
  volumes[0].AddFile(u"\\invalid.png", OneRowBmp(2, 255, 0, 0));
  PlaceholderImage& holder = GetPlaceholderImage();
  ASSERT_NE(holder.bitmap, nullptr);
  EXPECT_EQ(LoadImageCached(holder, "file://none.bmp"), holder.bitmap.get());
  CLayer* layer = AddColourLayer(root, 0, 0, 10, 10, 0);
  // An id that cannot be served gives the layer the shared placeholder, whose width is 2.
  layer->SetImageById(&kSomePack, 77);  // no image packs on this machine
  EXPECT_EQ(layer->GetImage(), holder.bitmap.get());
  EXPECT_EQ(layer->GetImageWidth(), 2);
}

TEST_F(ImageFilesTest, PackIdsMapToTheirIndicesAndAreCachedById) {
  FakeImagePackage fake_package;
  InstallPackage(fake_package);
  PlaceholderImage& holder = GetPlaceholderImage();
  for (uint16_t id : {2384, 2385, 2415}) ASSERT_NE(LoadImageByIdCached(holder, kSomePack, id), nullptr);
  // Ids in this range go through the indexed call: 2384 maps to -1, and 2385 and 2415 both map to
  // 0.
  EXPECT_EQ(fake_package.indices, (std::vector<INT32>{-1, 0, 0}));
  CLayer* a = AddColourLayer(root, 0, 0, 10, 10, 0);
  CLayer* b = AddColourLayer(root, 0, 0, 10, 10, 0);
  a->SetImageById(&kSomePack, 7);
  b->SetImageById(&kSomePack, 7);
  // Id 7 takes the plain call. One call in total means that the second layer was served from the
  // cache, and that the three ids above made none.
  EXPECT_EQ(fake_package.plain_calls, 1) << "one decode";
  EXPECT_EQ(a->GetImage(), b->GetImage());
}

TEST_F(ImageFilesTest, MemoryPicturesReplaceTheOneUnderTheirKeyAndShowOpaque) {
  CLayer* layer = AddColourLayer(root, 0, 0, 2, 1, 0);
  // The top byte of both pixels is 0, yet they must show as opaque: 0x00ABCDEF reads back as
  // 0xFFABCDEF.
  const uint32_t pixels[2] = {0x00123456, 0x00ABCDEF};
  layer->SetImageFromMemory(pixels, sizeof pixels, kSomePack);
  const gfx::Bitmap* first = layer->GetImage();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->At(1, 0), 0xFFABCDEFU);
  // The layer is 2 x 1 and needs 8 bytes, but only 4 are given. The layer still gets a bitmap,
  // with transparent pixels, and it replaces the one under the same key, so first must not be used
  // from here on.
  layer->SetImageFromMemory(pixels, 4, kSomePack);  // too short: transparent
  ASSERT_NE(layer->GetImage(), nullptr);
  EXPECT_EQ(layer->GetImage()->At(1, 0), 0U);
  layer->SetImageVisible(true);
  Pass();  // draws the new picture; the first is gone
}

}  // namespace

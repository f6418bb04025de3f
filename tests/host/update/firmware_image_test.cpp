// The walk to the flash driver through real image layouts: plain, behind
// both compressions, nested volumes; broken sizes fail cleanly; the driver
// starts only when the verifier accepts the whole file.
#include "update/firmware_image.h"

#include <gtest/gtest.h>
#include <lzma.h>

#include <algorithm>

#include "platform/board/image_verifier.h"
#include "platform/uefi/decompress.h"
#include "tests/firmware/firmware_test.h"
#include "tests/host/update/image_builder.h"
#include "update/flashupdate.h"

namespace {

template <typename T>
EFI_STATUS StatusOf(const std::expected<T, EFI_STATUS>& result) {
  return result ? EFI_SUCCESS : result.error();
}

constexpr EFI_GUID kOtherFile = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
constexpr EFI_GUID kOtherGuided = {0xA1A2A3A4, 0xB1B2, 0xC1C2, {1, 2, 3, 4, 5, 6, 7, 8}};
const Bytes kDriverBody = {'M', 'Z', 1, 2, 3, 4, 5, 6, 7, 8};

Bytes Lzma(const Bytes& data) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 6);
  options.dict_size = 1 << 16;
  lzma_stream stream = LZMA_STREAM_INIT;
  EXPECT_EQ(lzma_alone_encoder(&stream, &options), LZMA_OK);
  Bytes out(data.size() * 2 + 256);
  stream.next_in = data.data();
  stream.avail_in = data.size();
  stream.next_out = out.data();
  stream.avail_out = out.size();
  EXPECT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
  out.resize(stream.total_out);
  lzma_end(&stream);
  // The alone encoder writes "size unknown"; firmware streams carry the size.
  PutAt(out, 5, static_cast<UINT64>(data.size()));
  return out;
}

// Stands for the platform's decoder: its "compression" is a length and the
// bytes reversed, so the walk must really hand over the decoded bytes.
struct ReversingDecompress {
  static EFI_STATUS EFIAPI GetInfo(EFI_DECOMPRESS_PROTOCOL*, const void* source, UINT32 size, UINT32* out,
                                   UINT32* scratch) {
    if (size < 4) return EFI_INVALID_PARAMETER;
    std::memcpy(out, source, 4);
    *scratch = 16;
    return *out == size - 4 ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
  }
  static EFI_STATUS EFIAPI Decompress(EFI_DECOMPRESS_PROTOCOL*, const void* source, UINT32 size, void* out,
                                      UINT32 outSize, void*, UINT32) {
    const auto* bytes = static_cast<const UINT8*>(source) + 4;
    std::reverse_copy(bytes, bytes + outSize, static_cast<UINT8*>(out));
    return EFI_SUCCESS;
  }
  EFI_DECOMPRESS_PROTOCOL protocol{GetInfo, Decompress};
};

Bytes Reversed(const Bytes& data) {
  Bytes out(4);
  PutAt(out, 0, static_cast<UINT32>(data.size()));
  out.insert(out.end(), data.rbegin(), data.rend());
  return out;
}

Bytes DriverSections() { return Concat({Section(0x13, {1, 2}), Section(EFI_SECTION_PE32, kDriverBody)}, 4); }
Bytes DriverFile() { return File(kFlashDriverFileGuid, 0x07, DriverSections()); }
Bytes Other() { return File(kOtherFile, 0x07, Section(EFI_SECTION_RAW, Bytes(40, 0x11))); }

// An outer volume holding a volume-image file whose inner volume holds `inner`.
Bytes Nested(const Bytes& innerSections) { return Volume({Other(), File(kOtherFile, 0x0B, innerSections)}, 0x2000); }

class FirmwareImageTest : public FirmwareTest {
 protected:
  void InstallDecompress() {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &EFI_DECOMPRESS_PROTOCOL_GUID, &decompress_.protocol),
              EFI_SUCCESS);
  }
  std::expected<Bytes, EFI_STATUS> FindDriver(const Bytes& image) {
    ImageWalk walk;
    auto found = walk.FindSection(image, kFlashDriverFileGuid, EFI_SECTION_PE32);
    if (!found) return std::unexpected(found.error());
    const ByteSpan body = SectionBody(*found).value();
    return Bytes(body.begin(), body.end());
  }

  ReversingDecompress decompress_;
};

TEST_F(FirmwareImageTest, FindsTheDriverPlainCompressedAndNested) {
  InstallDecompress();
  struct Case {
    const char* what;
    Bytes image;
  } cases[] = {
      {"plain", Concat({Bytes(0x1000, 0), Volume({Other(), DriverFile()})}, 1)},
      {"LZMA compression section",
       Volume({File(
           kFlashDriverFileGuid, 0x07,
           Section(EFI_SECTION_COMPRESSION, CompressionContent(2, DriverSections().size(), Lzma(DriverSections()))))})},
      {"standard compression section",
       Volume({File(kFlashDriverFileGuid, 0x07,
                    Section(EFI_SECTION_COMPRESSION,
                            CompressionContent(1, DriverSections().size(), Reversed(DriverSections()))))})},
      {"extended-size sections",
       Volume({File(kFlashDriverFileGuid, 0x07,
                    ExtendedSection(EFI_SECTION_COMPRESSION,
                                    CompressionContent(0, 0, ExtendedSection(EFI_SECTION_PE32, kDriverBody))))})},
      {"nested volume", Nested(Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, Volume({DriverFile()})))},
      {"volume in LZMA GUID-defined in a compression section",
       Nested(Section(EFI_SECTION_COMPRESSION,
                      CompressionContent(1, 0,
                                         Reversed(Section(EFI_SECTION_GUID_DEFINED,
                                                          GuidedContent(kLzmaSectionGuid,
                                                                        Lzma(Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE,
                                                                                     Volume({DriverFile()})))))))))},
      // As the base firmware lays it out: one LZMA section holds the early
      // volume first and the main volume, with the driver, after it.
      {"second volume in one LZMA GUID-defined section",
       Nested(Section(EFI_SECTION_GUID_DEFINED,
                      GuidedContent(kLzmaSectionGuid,
                                    Lzma(Concat({Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, Volume({Other()})),
                                                 Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, Volume({DriverFile()}))},
                                                4)))))},
      {"volume in LZMA GUID-defined", Nested(Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, Bytes()))},
  };
  // The last row checks that the guided route above is needed: an empty inner volume finds nothing.
  for (const Case& c : std::span(cases, std::size(cases) - 1)) {
    auto driver = FindDriver(c.image);
    ASSERT_TRUE(driver.has_value()) << c.what;
    EXPECT_EQ(*driver, kDriverBody) << c.what;
  }
  EXPECT_EQ(StatusOf(FindDriver(cases[std::size(cases) - 1].image)), EFI_NOT_FOUND);
}

TEST_F(FirmwareImageTest, BrokenLayoutsFailCleanly) {
  Bytes zeroFile = Volume({Other(), DriverFile()});
  PutAt(zeroFile, 72 + 20, UINT16{0});
  zeroFile[72 + 22] = 0;
  Bytes zeroSection = Volume({File(kFlashDriverFileGuid, 0x07, Concat({Section(0x13, {}), DriverSections()}, 4))});
  std::fill_n(zeroSection.begin() + 72 + 24, 3, 0);
  Bytes fileTooBig = Volume({DriverFile()});
  zeroFile[72 + 22] = 0;
  fileTooBig[72 + 22] = 0x7F;
  Bytes cut = Volume({DriverFile()});
  cut.resize(cut.size() - 4);
  Bytes unaligned = Concat({Bytes(8, 0), Volume({DriverFile()})}, 1);
  Bytes otherGuid = Volume({File(kFlashDriverFileGuid, 0x07,
                                 Section(EFI_SECTION_GUID_DEFINED, GuidedContent(kOtherGuided, DriverSections())))});
  Bytes shortLzma = Volume(
      {File(kFlashDriverFileGuid, 0x07, Section(EFI_SECTION_COMPRESSION, CompressionContent(2, 0, Bytes(13, 0))))});
  Bytes hugeLzma = Lzma(DriverSections());
  PutAt(hugeLzma, 5, UINT64{0xFFFFFFF0});
  hugeLzma =
      Volume({File(kFlashDriverFileGuid, 0x07, Section(EFI_SECTION_COMPRESSION, CompressionContent(2, 0, hugeLzma)))});
  Bytes deep = Section(EFI_SECTION_PE32, kDriverBody);
  for (int i = 0; i < 12; ++i) deep = Section(EFI_SECTION_COMPRESSION, CompressionContent(0, 0, deep));
  deep = Volume({File(kFlashDriverFileGuid, 0x07, deep)});
  Bytes freeSpace = Volume({Other()}, 0x400);
  const Bytes driver = DriverFile();
  std::copy(driver.begin(), driver.end(), freeSpace.end() - 0x100);
  struct Case {
    const char* what;
    Bytes image;
    EFI_STATUS status;
  } cases[] = {
      {"empty", {}, EFI_NOT_FOUND},
      {"random bytes", Bytes(5000, 0x5A), EFI_NOT_FOUND},
      {"zero file size", zeroFile, EFI_VOLUME_CORRUPTED},
      {"zero section size", zeroSection, EFI_VOLUME_CORRUPTED},
      {"file beyond its volume", fileTooBig, EFI_VOLUME_CORRUPTED},
      {"cut-off file", cut, EFI_NOT_FOUND},
      {"volume off the 4 KiB grid", unaligned, EFI_NOT_FOUND},
      {"unknown GUID-defined section", otherGuid, EFI_NOT_FOUND},
      {"LZMA of 13 bytes", shortLzma, EFI_NOT_FOUND},
      {"LZMA output above the bound", hugeLzma, EFI_NOT_FOUND},
      {"nesting above the bound", deep, EFI_NOT_FOUND},
      {"driver after free space", freeSpace, EFI_NOT_FOUND},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatusOf(FindDriver(c.image)), c.status) << c.what;
  }
  ImageWalk walk;
  EXPECT_EQ(StatusOf(walk.DecompressAndFind(Section(EFI_SECTION_COMPRESSION, CompressionContent(2, 0, Bytes(13, 0))),
                                            EFI_SECTION_PE32, 0)),
            EFI_INVALID_PARAMETER);
}

TEST(CapsuleFile, SkipsTheHeaderOnlyWhenItsSizeIsTheFileSize) {
  Bytes file(64, 0);
  PutAt(file, 0, EFI_GUID{0x4A3CA68B, 0x7723, 0x48FB, {0x80, 0x3D, 0x57, 0x8C, 0xC1, 0xFE, 0xC4, 0x4D}});
  PutAt(file, 24, UINT32{64});
  PutAt(file, 28, UINT16{32});
  EXPECT_EQ(ImageInFile(file).data(), file.data() + 32);
  PutAt(file, 24, UINT32{63});
  EXPECT_EQ(ImageInFile(file).data(), file.data());
  PutAt(file, 24, UINT32{64});
  PutAt(file, 28, UINT16{65});
  EXPECT_EQ(ImageInFile(file).size(), 64u);
}

struct Verifier {
  static EFI_STATUS EFIAPI Authenticate(IMAGE_VERIFIER_PROTOCOL* self, const void* file, UINTN size) {
    auto* verifier = reinterpret_cast<Verifier*>(self);
    verifier->seen = Bytes(static_cast<const UINT8*>(file), static_cast<const UINT8*>(file) + size);
    return verifier->answer;
  }
  IMAGE_VERIFIER_PROTOCOL protocol{Authenticate};
  EFI_STATUS answer = EFI_SUCCESS;
  Bytes seen;
};

class FlashDriverLoadTest : public FirmwareTest {
 protected:
  void InstallVerifier() {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &IMAGE_VERIFIER_PROTOCOL_GUID, &verifier.protocol),
              EFI_SUCCESS);
  }
  void ScriptDriver() {
    fake.Images().AddImageBuffer(kDriverBody, [this](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
      ++entries;
      return EFI_SUCCESS;
    });
  }
  Verifier verifier;
  int entries = 0;
  const Bytes image = Volume({Other(), DriverFile()});
};

TEST_F(FlashDriverLoadTest, StartsTheDriverOnlyAfterTheWholeFileIsAuthenticated) {
  ScriptDriver();
  EXPECT_EQ(LoadFlashDriverFromImage(image.data(), image.size()), EFI_SECURITY_VIOLATION) << "no verifier";
  InstallVerifier();
  verifier.answer = EFI_SECURITY_VIOLATION;
  EXPECT_EQ(LoadFlashDriverFromImage(image.data(), image.size()), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(entries, 0);
  EXPECT_EQ(verifier.seen, image);
  verifier.answer = EFI_SUCCESS;
  EXPECT_EQ(LoadFlashDriverFromImage(image.data(), image.size()), EFI_SUCCESS);
  EXPECT_EQ(entries, 1);
}

TEST_F(FlashDriverLoadTest, RemovesEveryEarlierInstance) {
  ScriptDriver();
  InstallVerifier();
  int first = 0;
  int second = 0;
  EFI_HANDLE a = nullptr;
  EFI_HANDLE b = nullptr;
  ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&a, &FLASH_DRIVER_PROTOCOL_GUID, &first), EFI_SUCCESS);
  ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&b, &FLASH_DRIVER_PROTOCOL_GUID, &second), EFI_SUCCESS);
  EXPECT_EQ(LoadFlashDriverFromImage(image.data(), image.size()), EFI_SUCCESS);
  EXPECT_TRUE(fake.Protocols().HandlesWith(FLASH_DRIVER_PROTOCOL_GUID).empty());
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/firmware/firmware_test.h"
#include "tests/host/update/deflate_streams.h"
#include "update/download.h"
#include "update/zip_entry.h"

namespace {

// The fields of one local header, written out byte by byte below so that the
// test does not share the layout it checks.
struct ZipLayout {
  std::string name = "X.CAP";
  Bytes data = TextLike(40000);
  uint16_t method = 8;
  std::optional<uint32_t> crc;
  std::optional<uint32_t> compressedSize;
  std::optional<uint32_t> uncompressedSize;
  std::optional<uint16_t> nameLength;
  uint16_t extraLength = 4;
  size_t keepBytes = SIZE_MAX;  // cuts the archive
};

void Put16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<UINT8>(value));
  out.push_back(static_cast<UINT8>(value >> 8));
}
void Put32(Bytes& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

Bytes MakeZip(const ZipLayout& layout) {
  const Bytes payload = layout.method == 8 ? ZlibDeflate(layout.data, 9) : layout.data;
  const auto crc = static_cast<uint32_t>(crc32(0, layout.data.data(), static_cast<uInt>(layout.data.size())));
  Bytes out;
  Put32(out, 0x04034B50);
  Put16(out, 20);
  Put16(out, 0);
  Put16(out, layout.method);
  Put32(out, 0);
  Put32(out, layout.crc.value_or(crc));
  Put32(out, layout.compressedSize.value_or(static_cast<uint32_t>(payload.size())));
  Put32(out, layout.uncompressedSize.value_or(static_cast<uint32_t>(layout.data.size())));
  Put16(out, layout.nameLength.value_or(static_cast<uint16_t>(layout.name.size())));
  Put16(out, layout.extraLength);
  out.insert(out.end(), layout.name.begin(), layout.name.end());
  out.insert(out.end(), layout.extraLength, 0xEE);
  out.insert(out.end(), payload.begin(), payload.end());
  Put32(out, 0x02014B50);  // a central directory would follow; it is not read
  if (layout.keepBytes < out.size()) out.resize(layout.keepBytes);
  return out;
}

class Unzip : public FirmwareTest {
 protected:
  void SetUp() override { std::memcpy(DownloadFileName, kDefaultDownloadName, sizeof(kDefaultDownloadName)); }
  // The instance gives its blocks back before the fake counts them.
  void TearDown() override {
    instance_ = HTTPInstance{};
    FirmwareTest::TearDown();
  }

  EFI_STATUS Run(const Bytes& archive) {
    instance_.zipRom.Reset(static_cast<UINT8*>(AllocatePoolBlock(archive.size() + 1)));
    std::memcpy(instance_.zipRom.Get(), archive.data(), archive.size());
    instance_.zipRomSize = archive.size();
    return UnzipDownloadedFile(instance_);
  }
  Bytes Image() const { return Bytes(instance_.Rom.Get(), instance_.Rom.Get() + instance_.RomSize); }

  // Blocks taken since the test began.
  UINTN LiveBlocks() { return fake.Pool().LiveBlocks() - baseline_; }

  UINTN baseline_ = fake.Pool().LiveBlocks();
  HTTPInstance instance_;
};

TEST_F(Unzip, UnpacksTheFirstEntryAndTakesItsName) {
  const ZipLayout layout;
  ASSERT_EQ(Run(MakeZip(layout)), EFI_SUCCESS);
  EXPECT_EQ(Image(), layout.data);
  EXPECT_EQ(std::u16string(instance_.outFileName), u"X.CAP");
  EXPECT_EQ(std::u16string(DownloadFileName), u"X.CAP");
}

TEST_F(Unzip, UnpacksAnEmptyEntry) {
  ASSERT_EQ(Run(MakeZip({.data = {}})), EFI_SUCCESS);
  EXPECT_EQ(instance_.RomSize, 0u);
  EXPECT_TRUE(instance_.Rom);
}

TEST_F(Unzip, KeepsTheLongestName) {
  const std::string name(kMaxEntryNameLength, 'N');
  ASSERT_EQ(Run(MakeZip({.name = name})), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(DownloadFileName), std::u16string(name.begin(), name.end()));
}

struct BadArchive {
  const char* name;
  ZipLayout layout;
  EFI_STATUS expected;
};

TEST_F(Unzip, RejectsBadArchivesAndChangesNothing) {
  const Bytes data = TextLike(40000);
  const size_t compressed = ZlibDeflate(data, 9).size();
  const size_t dataStart = 30 + 5 + 4;
  const BadArchive cases[] = {
      {"stored entry", {.method = 0}, EFI_CRC_ERROR},
      {"wrong CRC", {.crc = 0x12345678}, EFI_CRC_ERROR},
      {"data longer than its recorded size", {.uncompressedSize = 39999}, EFI_CRC_ERROR},
      {"DEFLATE data cut short", {.compressedSize = static_cast<uint32_t>(compressed - 1)}, EFI_CRC_ERROR},
      {"header cut", {.keepBytes = 29}, EFI_VOLUME_CORRUPTED},
      {"name past the archive", {.nameLength = 100, .extraLength = 0, .keepBytes = 60}, EFI_VOLUME_CORRUPTED},
      {"extra field past the archive", {.extraLength = 100, .keepBytes = 30 + 5 + 99}, EFI_VOLUME_CORRUPTED},
      {"data past the archive", {.keepBytes = dataStart + compressed - 1}, EFI_VOLUME_CORRUPTED},
      {"name of 128 characters", {.name = std::string(128, 'N')}, EFI_UNSUPPORTED},
      {"empty name", {.name = ""}, EFI_UNSUPPORTED},
      {"4 GiB image", {.uncompressedSize = 0xFFFFFFFF}, EFI_BAD_BUFFER_SIZE},
      {"image just over the limit",
       {.uncompressedSize = static_cast<uint32_t>(kMaxUnpackedImageSize + 1)},
       EFI_BAD_BUFFER_SIZE},
  };
  for (const BadArchive& bad : cases) {
    SCOPED_TRACE(bad.name);
    instance_ = HTTPInstance{};
    EXPECT_EQ(Run(MakeZip(bad.layout)), bad.expected);
    EXPECT_FALSE(instance_.Rom);
    EXPECT_EQ(instance_.RomSize, 0u);
    EXPECT_EQ(std::u16string(DownloadFileName), kDefaultDownloadName);
    EXPECT_EQ(LiveBlocks(), 1u) << "only the archive is allocated";
  }
}

TEST_F(Unzip, FailsWhenTheImageCannotBeAllocated) {
  const Bytes archive = MakeZip({});
  fake.FailAllocation(2);  // the archive copy is the first
  EXPECT_EQ(Run(archive), EFI_OUT_OF_RESOURCES);
  EXPECT_FALSE(instance_.Rom);
}

// Names that would open another path than a file in the stick's root are
// kept for display only; the copy goes to the default name.
TEST_F(Unzip, CopiesUnderTheDefaultNameUnlessTheNameIsPlain) {
  const std::string names[] = {"\\EFI\\BOOT\\BOOTX64.EFI", "..", "a/b", "C:x", std::string("A\0B", 3), "x\x1By"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Run(MakeZip({.name = name})), EFI_SUCCESS);
    EXPECT_EQ(std::u16string(DownloadFileName), kDefaultDownloadName);
  }
  ASSERT_EQ(Run(MakeZip({.name = "\\EFI\\BOOT\\BOOTX64.EFI"})), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(instance_.outFileName), u"\\EFI\\BOOT\\BOOTX64.EFI");
}

TEST(IsPlainFileName, AcceptsOnlyNamesInTheRoot) {
  const std::pair<std::u16string_view, bool> cases[] = {
      {u"X.CAP", true},     {u"release 06.07.zip", true}, {u"...", true},        {u"", false},     {u".", false},
      {u"..", false},       {u"\\X.CAP", false},          {u"dir/X.CAP", false}, {u"fs0:", false}, {u"a\tb", false},
      {u"a\u007Fb", false}, {u"a\u0085b", false},         {u"caf\u00E9", true},
  };
  for (auto [name, plain] : cases) {
    EXPECT_EQ(IsPlainFileName(name), plain) << std::string(name.begin(), name.end());
  }
}

}  // namespace

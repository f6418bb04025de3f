// A release fetched through a scripted transport: the request names the
// resolved server and the host, the archive unpacks into the image handed
// back, and the copy lands, cut to size, on the root-port USB sticks only
// and under a plain name only. Failures hand back nothing and copy nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/board/download_progress.h"
#include "platform/board/platform_http.h"
#include "platform/uefi/device_path.h"
#include "tests/firmware/firmware_test.h"
#include "tests/host/frontend/memory_volume.h"
#include "tests/host/update/deflate_streams.h"
#include "update/download.h"
#include "update/net/client_addresses.h"
#include "update/net/usb_copy.h"

namespace {

void Put16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<UINT8>(value));
  out.push_back(static_cast<UINT8>(value >> 8));
}
void Put32(Bytes& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// One local header and its deflated data, as a release archive starts.
Bytes Archive(const std::string& name, const Bytes& data, bool breakCrc = false) {
  const Bytes packed = ZlibDeflate(data, 9);
  Bytes out;
  Put32(out, 0x04034B50);
  Put32(out, 20);  // version needed and flags
  Put16(out, 8);
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size()))) ^ (breakCrc ? 1 : 0));
  Put32(out, static_cast<uint32_t>(packed.size()));
  Put32(out, static_cast<uint32_t>(data.size()));
  Put16(out, static_cast<uint32_t>(name.size()));
  Put16(out, 0);
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

// Node bytes: type, subtype, 16-bit length, then zero-filled data.
Bytes Node(UINT8 type, UINT8 subType, UINT16 length) {
  Bytes node = {type, subType, static_cast<UINT8>(length), static_cast<UINT8>(length >> 8)};
  node.resize(length);
  return node;
}
Bytes PathOf(std::initializer_list<Bytes> nodes) {
  Bytes path;
  for (const Bytes& node : nodes) path.insert(path.end(), node.begin(), node.end());
  const Bytes end = Node(END_DEVICE_PATH_TYPE, 0xFF, 4);
  path.insert(path.end(), end.begin(), end.end());
  return path;
}
const Bytes kAcpi = Node(ACPI_DEVICE_PATH, ACPI_DP, 12);
const Bytes kPci = Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, 6);
const Bytes kUsb = Node(MESSAGING_DEVICE_PATH, MSG_USB_DP, 6);

struct ScriptedTransport {
  PLATFORM_HTTP_PROTOCOL Protocol{.SendReceive = &Answer};
  EFI_HTTP_STATUS_CODE Status = EFI_HTTP_STATUS_CODE::Status200Ok;
  Bytes Body;
  std::u16string Url;
  std::vector<std::pair<std::string, std::string>> Headers;

  static EFI_STATUS EFIAPI Answer(PLATFORM_HTTP_PROTOCOL* self, EFI_HTTP_MESSAGE* request, EFI_HTTP_MESSAGE* response) {
    auto* script = reinterpret_cast<ScriptedTransport*>(self);
    script->Url = request->Data.Request->Url;
    for (UINTN i = 0; i < request->HeaderCount; ++i) {
      script->Headers.emplace_back(request->Headers[i].FieldName, request->Headers[i].FieldValue);
    }
    response->Data.Response->StatusCode = script->Status;
    std::memcpy(response->Body, script->Body.data(), script->Body.size());
    response->BodyLength = script->Body.size();
    return EFI_SUCCESS;
  }
};

struct Stick {
  MemoryVolume volume;
  Bytes path;
};

class DownloadFileTest : public FirmwareTest {
 protected:
  void SetUp() override {
    std::memcpy(DownloadFileName, kDefaultDownloadName, sizeof(kDefaultDownloadName));
    ClientAddresses().ResolvedServerAddress = {192, 0, 2, 80};
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(BootServices().InstallProtocolInterface(&handle, &PLATFORM_HTTP_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                      &transport.Protocol),
              EFI_SUCCESS);
    sticks[0].path = PathOf({kAcpi, kPci, kUsb, kUsb});  // behind a hub
    sticks[1].path = PathOf({kAcpi, kPci, kPci, kUsb});  // behind a PCI bridge
    sticks[2].path = PathOf({kAcpi, kPci, kUsb});        // a second root-port stick
    for (Stick& stick : sticks) {
      EFI_HANDLE volume = nullptr;
      ASSERT_EQ(BootServices().InstallProtocolInterface(&volume, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID,
                                                        EFI_NATIVE_INTERFACE, stick.volume.Protocol()),
                EFI_SUCCESS);
      ASSERT_EQ(BootServices().InstallProtocolInterface(&volume, &EFI_DEVICE_PATH_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                        stick.path.data()),
                EFI_SUCCESS);
    }
    download.HTTPptr = &instance;
  }

  // The instance's blocks go back before the fixture counts the pool.
  void TearDown() override {
    instance.Rom.Reset();
    instance.zipRom.Reset();
    FirmwareTest::TearDown();
  }

  EFI_STATUS Fetch(UINT8 unzip = 1, UINT8 copy = 1) {
    image = nullptr;
    imageSize = 0;
    return Download_File(&download, reinterpret_cast<const CHAR8*>("update.norv.example"),
                         reinterpret_cast<const CHAR8*>(path.c_str()), unzip, copy, &image, &imageSize);
  }

  ScriptedTransport transport;
  Stick sticks[3];
  HTTPInstance instance;
  DownloadProtocol download{};
  std::string path = "/firmware/release/X.zip";
  UINT8* image = nullptr;
  UINT64 imageSize = 0;
  const Bytes release = TextLike(30000);
};

TEST_F(DownloadFileTest, UnpacksTheReleaseAndCopiesItToTheRootPortSticks) {
  transport.Body = Archive("X.CAP", release);
  sticks[0].volume.AddFile(u"\\X.CAP", Bytes(50000, 0xAA));  // a longer old copy
  ASSERT_EQ(Fetch(), EFI_SUCCESS);
  EXPECT_EQ(transport.Url, u"https://update.norv.example/firmware/release/X.zip");
  ASSERT_GE(transport.Headers.size(), 3U);
  EXPECT_EQ(transport.Headers[0], (std::pair<std::string, std::string>("HostIP", "192.0.2.80")));
  EXPECT_EQ(transport.Headers[2], (std::pair<std::string, std::string>("Accept-Encoding", "gzip, deflate")));
  ASSERT_EQ(imageSize, release.size());
  EXPECT_EQ(Bytes(image, image + imageSize), release);
  for (const Stick* stick : {&sticks[0], &sticks[2]}) {
    ASSERT_NE(stick->volume.Contents(u"\\X.CAP"), nullptr);
    EXPECT_EQ(*stick->volume.Contents(u"\\X.CAP"), release);
    EXPECT_EQ(stick->volume.OpenCount(), 0U);
  }
  EXPECT_EQ(sticks[1].volume.Contents(u"\\X.CAP"), nullptr);
}

TEST_F(DownloadFileTest, AnEntryNamedAsAPathIsCopiedUnderTheDefaultName) {
  transport.Body = Archive("\\EFI\\BOOT\\BOOTX64.EFI", release);
  sticks[2].volume.AddFile(u"\\EFI\\BOOT\\BOOTX64.EFI", Bytes{1, 2, 3});
  ASSERT_EQ(Fetch(), EFI_SUCCESS);
  EXPECT_EQ(*sticks[2].volume.Contents(u"\\EFI\\BOOT\\BOOTX64.EFI"), (Bytes{1, 2, 3}));
  ASSERT_NE(sticks[2].volume.Contents(u"\\Download.zip"), nullptr);
  EXPECT_EQ(*sticks[2].volume.Contents(u"\\Download.zip"), release);
}

TEST_F(DownloadFileTest, WithoutUnzipTheArchiveItselfIsCopied) {
  transport.Body = Archive("X.CAP", release);
  ASSERT_EQ(Fetch(0, 1), EFI_SUCCESS);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(*sticks[2].volume.Contents(u"\\Download.zip"), transport.Body);
}

TEST_F(DownloadFileTest, FailuresHandBackNoImageAndCopyNothing) {
  struct Case {
    const char* what;
    EFI_HTTP_STATUS_CODE status;
    Bytes body;
    std::string path;
    EFI_STATUS expected;
  };
  const Bytes good = Archive("X.CAP", release);
  const Case cases[] = {
      {"a 404", EFI_HTTP_STATUS_CODE::Status404NotFound, good, "/firmware/X.zip", EFI_NOT_FOUND},
      {"a bad CRC", EFI_HTTP_STATUS_CODE::Status200Ok, Archive("X.CAP", release, true), "/x.zip", EFI_CRC_ERROR},
      {"a cut archive", EFI_HTTP_STATUS_CODE::Status200Ok, Bytes(good.begin(), good.begin() + 200), "/x.zip",
       EFI_VOLUME_CORRUPTED},
      {"a path with a line break", EFI_HTTP_STATUS_CODE::Status200Ok, good, "/x.zip\r\nX: y", EFI_INVALID_PARAMETER},
      {"a path over its room", EFI_HTTP_STATUS_CODE::Status200Ok, good, "/" + std::string(200, 'a'),
       EFI_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    transport.Status = c.status;
    transport.Body = c.body;
    path = c.path;
    EXPECT_EQ(Fetch(), c.expected) << c.what;
    EXPECT_EQ(image, nullptr) << c.what;
    for (const Stick& stick : sticks) {
      EXPECT_EQ(stick.volume.Contents(u"\\X.CAP"), nullptr) << c.what;
      EXPECT_EQ(stick.volume.Contents(u"\\Download.zip"), nullptr) << c.what;
    }
  }
}

TEST_F(DownloadFileTest, ProgressReadsTheTransportsCountsAndLeavesTheOutputsWithoutThem) {
  UINT64 total = 7;
  UINT64 received = 9;
  EXPECT_EQ(DownloadFileProgress(&download, &total, &received), EFI_SUCCESS);
  EXPECT_EQ(total, 7U);
  EXPECT_EQ(received, 9U);
  DOWNLOAD_PROGRESS_PROTOCOL counts = {.Revision = 1, .TotalSize = 1000, .ReceivedSize = 250};
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(
      BootServices().InstallProtocolInterface(&handle, &DOWNLOAD_PROGRESS_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &counts),
      EFI_SUCCESS);
  EXPECT_EQ(DownloadFileProgress(&download, &total, &received), EFI_SUCCESS);
  EXPECT_EQ(total, 1000U);
  EXPECT_EQ(received, 250U);
}

TEST(RootPortUsbPath, NeedsAcpiPciUsbFirstAndWholeNodes) {
  EXPECT_TRUE(IsRootPortUsbPath(PathOf({kAcpi, kPci, kUsb})));
  EXPECT_FALSE(IsRootPortUsbPath(PathOf({kAcpi, kPci, kPci, kUsb})));
  EXPECT_FALSE(IsRootPortUsbPath(PathOf({kAcpi, kUsb})));
  Bytes cut = PathOf({kAcpi, kPci, kUsb});
  cut.resize(kAcpi.size() + kPci.size() + 4);  // the USB node's header claims more than is there
  EXPECT_FALSE(IsRootPortUsbPath(cut));
}

}  // namespace

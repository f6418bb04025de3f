// The SATA port lines: drives on the processor's or the chipset's SATA
// controller, found by the processor's signature through the hardware seam
// and by their PCI location, numbered by port, named from IDENTIFY.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/sata_ports.h"
#include "frontend/system_info.h"
#include "platform/board/sata_root_port.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/pci_root_bridge_io.h"
#include "tests/host/frontend/board_fixture.h"

namespace {

using ConfigKey = std::tuple<UINT8, UINT8, UINT8, UINT8>;  // bus, device, function, register
// Config is the fake PCI configuration space, and PciRead serves single bytes from it to the code
// that looks for the SATA controllers. The fixture publishes the root bridge, the root port record
// and the processor signature; a test then adds drives with their Disk Info and device path, calls
// BuildSataPortLines and reads the lines back by port. SetUp refills Config, so a test may change
// the record or the signature before it builds the lines. The last two tests call the port and
// size functions directly, without the fixture.
std::map<ConfigKey, UINT8> Config;

// The address holds the bus in bits 24 to 31, then device, function and register in a byte each:
// register 0x0A of 3:0.2 is 0x0300020A. A register that Config does not hold reads as 0xFF, as on
// a bus where no device answers.
EFI_STATUS EFIAPI PciRead(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL*, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width, UINT64 address,
                          UINTN count, void* buffer) {
  if (width != EfiPciWidthUint8 || count != 1) return EFI_UNSUPPORTED;
  const ConfigKey key{static_cast<UINT8>(address >> 24), static_cast<UINT8>(address >> 16),
                      static_cast<UINT8>(address >> 8), static_cast<UINT8>(address)};
  const auto found = Config.find(key);
  *static_cast<UINT8*>(buffer) = found == Config.end() ? 0xFF : found->second;
  return EFI_SUCCESS;
}

// Builds the 512 bytes of IDENTIFY data from little-endian words. The model fills words 27 to 46,
// padded or cut to 40 characters, and the sector count words 100 to 103.
std::vector<UINT8> Identify(const std::string& model, UINT64 sectors, bool atapi = false) {
  std::vector<UINT8> id(512, 0);
  auto word = [&](UINTN w, UINT16 v) {
    id[2 * w] = static_cast<UINT8>(v);
    id[2 * w + 1] = static_cast<UINT8>(v >> 8);
  };
  std::string padded = model;
  padded.resize(40, ' ');
  // The first character of each pair goes to the high byte of its word, so "NO" lies in memory as
  // "ON" and the reader has to swap it back.
  for (UINTN i = 0; i < 20; ++i) word(27 + i, static_cast<UINT16>(padded[2 * i] << 8 | padded[2 * i + 1]));
  if (atapi) word(0, 0x8580);
  // Bit 10 announces 48-bit addressing; without it the count is taken from words 60 and 61.
  word(83, 1 << 10);
  for (UINTN i = 0; i < 4; ++i) word(100 + i, static_cast<UINT16>(sectors >> (16 * i)));
  return id;
}

// One drive: its Disk Info and its path from the root bridge.
struct Drive {
  // Has to stay the first member: the thunks cast the protocol pointer straight back to the Drive.
  EFI_DISK_INFO_PROTOCOL protocol;
  std::vector<UINT8> identify;
  UINT32 channel;
  UINT32 device;
  std::vector<UINT8> path;

  // Follows the usual two-step size rule: a buffer that is too small gets the needed size and no
  // data.
  static EFI_STATUS EFIAPI IdentifyThunk(EFI_DISK_INFO_PROTOCOL* self, void* data, UINT32* size) {
    Drive& d = *reinterpret_cast<Drive*>(self);
    if (*size < d.identify.size()) {
      *size = static_cast<UINT32>(d.identify.size());
      return EFI_BUFFER_TOO_SMALL;
    }
    std::memcpy(data, d.identify.data(), d.identify.size());
    *size = static_cast<UINT32>(d.identify.size());
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI WhichIdeThunk(EFI_DISK_INFO_PROTOCOL* self, UINT32* channel, UINT32* device) {
    Drive& d = *reinterpret_cast<Drive*>(self);
    *channel = d.channel;
    *device = d.device;
    return EFI_SUCCESS;
  }
  Drive(std::vector<UINT8> id, UINT32 ch, UINT32 dev, UINT8 pciDevice, UINT8 pciFunction)
      : identify(std::move(id)), channel(ch), device(dev) {
    protocol = {};
    protocol.Identify = IdentifyThunk;
    protocol.WhichIde = WhichIdeThunk;
    // An ACPI node of 12 bytes, a PCI node of 6 and the end node. The PCI node has the function
    // before the device, the reverse of the constructor's arguments.
    path = {ACPI_DEVICE_PATH,
            ACPI_DP,
            12,
            0,
            0xD0,
            0x41,
            0x03,
            0x0A,
            0,
            0,
            0,
            0,
            HARDWARE_DEVICE_PATH,
            HW_PCI_DP,
            6,
            0,
            pciFunction,
            pciDevice,
            END_DEVICE_PATH_TYPE,
            END_ENTIRE_DEVICE_PATH_SUBTYPE,
            4,
            0};
  }
};
static_assert(offsetof(Drive, protocol) == 0);

class SataLinesTest : public BoardFixture {
 protected:
  void SetUp() override {
    Config = {};
    // Family 17h, model 08h-like signature in the socket package.
    fake.Hardware().SetCpuid(0x80000001, 0, {0x00800F82, 2u << 28, 0, 0});
    pci_.Pci.Read = PciRead;
    Install(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_GUID, &pci_);
    record_[kSataRootPortIndexOffset] = 5;  // device 1 function 1
    root_port_.Record = record_;
    Install(SATA_ROOT_PORT_PROTOCOL_GUID, &root_port_);
    // The processor's controller behind the bridge at 0:8.1, bus 3; the
    // chipset's behind root port 0:1.1, bus 4.
    Config[{0, 8, 1, 0x19}] = 3;
    // Register 0x19 of a bridge is the number of the bus behind it, and 0x0A is the subclass,
    // where 6 means SATA. Bridge 0:8.1 thus leads to bus 3, where function 2 is the controller.
    Config[{3, 0, 2, 0x0A}] = 0x06;
    Config[{0, 1, 1, 0x19}] = 4;
    Config[{4, 0, 1, 0x0A}] = 0x06;
  }
  // Puts the device path on the handle that already has the Disk Info, since a drive is placed by
  // the path found beside it. The pair is noted so that TearDown can take the path off again.
  void Add(Drive& d) {
    EFI_HANDLE handle = Install(EFI_DISK_INFO_PROTOCOL_GUID, &d.protocol);
    EFI_HANDLE same = handle;
    EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&same, &EFI_DEVICE_PATH_PROTOCOL_GUID, d.path.data()),
              EFI_SUCCESS);
    paths_.push_back({handle, d.path.data()});
  }
  void TearDown() override {
    for (auto& [handle, path] : paths_) {
      IgnoreStatus(fake.Protocols().UninstallProtocolInterface(handle, &EFI_DEVICE_PATH_PROTOCOL_GUID, path));
    }
    BoardFixture::TearDown();
  }
  // The line stays null for a port that has none, which is told apart from an empty port's line.
  static std::u16string Line(UINT8 port) {
    const CHAR16* line = nullptr;
    GetSataPortLine(port, &line);
    return line == nullptr ? u"(none)" : std::u16string(line);
  }
  // The number shown is one above the port index and is made from a single digit, so it works for
  // 1 to 9.
  static std::u16string Empty(int n) { return u"\x1b[;37;mSATA6G_" + std::u16string(1, u'0' + n) + u": \x1b[;45;mN/A"; }
  static std::u16string Named(int n, const std::u16string& drive) {
    return u"\x1b[;37;mSATA6G_" + std::u16string(1, u'0' + n) + u": \x1b[;45;m" + drive;
  }

  UINT8 record_[0x20] = {};

 private:
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL pci_{};
  SATA_ROOT_PORT_PROTOCOL root_port_{};
  std::vector<std::pair<EFI_HANDLE, void*>> paths_;
};

TEST_F(SataLinesTest, DrivesOnEitherControllerGetTheirPortsLine) {
  // Channel 1 of the processor's controller is port 1, shown as SATA6G_2. Its 937703088 sectors of
  // 512 bytes are about 480.1 thousand million bytes, so sizes are decimal.
  Drive integrated(Identify("NORV SSD 480", 937703088), 1, 0, 8, 1);
  Drive chipset(Identify("NORV DVD", 0, true), 4, 0, 1, 3);  // chipset channel 4 is connector 3
  // Device 2 belongs to neither controller, so no line may name this drive.
  Drive elsewhere(Identify("OTHER", 1000), 0, 0, 2, 0);
  Add(integrated);
  Add(chipset);
  Add(elsewhere);
  BuildSataPortLines();
  EXPECT_EQ(Line(0), Empty(1));
  EXPECT_EQ(Line(1), Named(2, u"NORV SSD 480 (480.1GB)"));
  EXPECT_EQ(Line(2), Named(3, u"NORV DVD ATAPI"));
  EXPECT_EQ(Line(3), Empty(4));
  EXPECT_EQ(Line(4), u"(none)");
}

TEST_F(SataLinesTest, IndicesOutsideTheEightEntryTablesSkipTheDrive) {
  Drive farChannel(Identify("FAR", 1000), 9, 0, 1, 3);
  Add(farChannel);
  BuildSataPortLines();
  EXPECT_EQ(Line(0), Empty(1));
  // Dropping the lines of the first build makes the second one start afresh.
  FreeSataPortLines();
  // The highest index the tables take is 7, so 8 must skip the drive although its channel 0 would
  // fit.
  record_[kSataRootPortIndexOffset] = 8;
  Drive chipset(Identify("NORV HDD", 1000), 0, 0, 1, 3);
  Add(chipset);
  BuildSataPortLines();
  for (UINT8 port = 0; port < 4; ++port) EXPECT_EQ(Line(port), Empty(port + 1));
}

TEST_F(SataLinesTest, NoRootPortEndsTheScan) {
  record_[kSataRootPortIndexOffset] = kNoSataRootPort;
  Drive chipset(Identify("FIRST", 1000), 0, 0, 1, 3);
  Drive integrated(Identify("LATER", 1000), 0, 0, 8, 1);
  // The order matters: the chipset's drive is met first and ends the scan there, so the second
  // drive, which would have filled port 0, is not reached.
  Add(chipset);
  Add(integrated);
  BuildSataPortLines();
  EXPECT_EQ(Line(0), Empty(1));
}

TEST_F(SataLinesTest, AnotherProcessorHasNoLinesButTheDefaults) {
  // The family is 0xF plus the extended 0xA, which is 19h and not 17h. The drive is one that would
  // otherwise get the first line.
  fake.Hardware().SetCpuid(0x80000001, 0, {0x00A00F00, 2u << 28, 0, 0});
  Drive integrated(Identify("NORV SSD", 1000), 0, 0, 8, 1);
  Add(integrated);
  BuildSataPortLines();
  EXPECT_EQ(Line(0), Empty(1));
}

TEST(SataPorts, PortNumbersByModeAndController) {
  struct Case {
    UINT8 subClass;
    bool chipset;
    UINT32 channel, device;
    UINT8 function;
    std::optional<UINT32> port;
  };
  // In IDE mode (subclass 1) the port is the channel plus twice the device, so 1/1 is port 3, and
  // function 5 has none. In SATA mode the processor's channel is the port itself, while the
  // chipset's channels 0 and 4 are ports 0 and 2, and its 2 and 8 have none.
  const Case cases[] = {
      {1, true, 0, 0, 0, 0},
      {1, true, 0, 1, 0, 2},
      {1, true, 1, 0, 0, 1},
      {1, true, 1, 1, 0, 3},
      {1, true, 0, 0, 5, std::nullopt},
      {6, false, 2, 0, 0, 2},
      {6, true, 0, 0, 0, 0},
      {6, true, 4, 0, 0, 2},
      {6, true, 2, 0, 0, std::nullopt},
      {6, true, 8, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SataPortOfDrive(c.subClass, c.chipset, c.channel, c.device, c.function), c.port)
        << int{c.subClass} << " " << c.channel << "/" << c.device;
  }
}

TEST(SataPorts, SizesFromTheSectorCountAndSize) {
  CHAR16 text[64] = {};
  std::vector<UINT8> id = Identify("DISK", 0);
  id[2 * 83] = 0;
  id[2 * 83 + 1] = 0;  // no 48-bit addressing: words 60-61
  id[2 * 60] = 0x00;
  id[2 * 60 + 1] = 0x10;
  id[2 * 61] = 0x20;  // 0x00201000 sectors of 512 bytes
  ASSERT_TRUE(DescribeIdentifiedDrive(id, text, 64));
  // 0x00201000 sectors are 1075838976 bytes. The second decimal is cut and not rounded, or this
  // would read 1.1GB.
  EXPECT_EQ(std::u16string(text), u"DISK (1.0GB)");
  std::vector<UINT8> longSectors = Identify("BIG", 1000000);
  longSectors[2 * 106 + 1] = 0x50;  // bits 14 and 12: the sector size is given
  longSectors[2 * 117 + 1] = 0x08;  // 2048 words: 4096-byte sectors
  ASSERT_TRUE(DescribeIdentifiedDrive(longSectors, text, 64));
  // A million sectors of 4096 bytes are 4096000000 bytes, again cut to one decimal.
  EXPECT_EQ(std::u16string(text), u"BIG (4.0GB)");
  EXPECT_FALSE(DescribeIdentifiedDrive(std::span<const UINT8>(id.data(), 100), text, 64));
}

}  // namespace

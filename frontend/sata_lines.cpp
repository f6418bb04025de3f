// The four SATA port lines: built once when the session starts, from the
// drives that the Disk Info protocol reports on the processor's own SATA
// controller or on the chipset's, found by the processor's signature.
#include <algorithm>

#include "boot/post_services.h"
#include "engine/device_paths.h"
#include "engine/format.h"
#include "frontend/sata_ports.h"
#include "frontend/system_info.h"
#include "platform/board/sata_root_port.h"
#include "platform/bytes.h"
#include "platform/hardware.h"
#include "platform/owned.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/pci_root_bridge_io.h"

namespace {

constexpr UINTN kPortLines = 4;
constexpr UINTN kLineChars = 96;
constexpr UINTN kDriveChars = 64;
constexpr UINTN kIdentifyBytes = 512;
constexpr UINT32 kExtendedSignatureLeaf = 0x80000001;
constexpr UINT32 kSignatureMask = 0x0FFF0F00;
constexpr UINT32 kPackageShift = 28;
constexpr UINT32 kSocketPackage = 2;
constexpr UINT8 kSubClassRegister = 0x0A;
constexpr UINT8 kSecondaryBusRegister = 0x19;

// The processor's SATA controller: where its drives' paths start and, for
// one behind a bridge, which function it is on the bridge's secondary bus.
struct IntegratedRow {
  UINT32 signature;
  SataLocation node;
  bool bridged;
  UINT8 controllerFunction;
};
constexpr IntegratedRow kIntegrated[] = {
    {0x660F00, {0x11, 0}, false, 0},
    {0x800F00, {8, 1}, true, 2},
    {0x810F00, {8, 2}, true, 0},
};

struct RootPortRow {
  UINT32 signature;
  SataLocation port;
};
constexpr RootPortRow kChipsetRootPorts[] = {
    {0x660F00, {2, 4}}, {0x800F00, {1, 3}}, {0x810F00, {1, 2}},
    {0x820F00, {1, 2}}, {0x810F80, {1, 2}}, {0x870F00, {1, 3}},
};
// The root ports that the platform's index names; the chipset's SATA
// controller is function 1 of device 0 on the port's secondary bus.
constexpr SataLocation kRootPorts[] = {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {1, 1}, {1, 2}, {1, 3}};
constexpr UINT8 kChipsetControllerFunction = 1;

struct PortLines {
  CHAR16 (*rows)[kLineChars];
};
constinit PortLines Lines{};

struct Scan {
  const IntegratedRow* integrated;
  SataLocation chipsetPort;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL* pci;
};

void WriteLine(UINTN port, const CHAR16* drive) {
  FormatString(Lines.rows[port], kLineChars, u"\x1b[;37;mSATA6G_%d: \x1b[;45;m%s", port + 1, drive);
}

std::optional<UINT32> ProcessorSignature() {
  const CpuidResult id = ReadCpuid(kExtendedSignatureLeaf);
  if (id.Ebx >> kPackageShift != kSocketPackage) return std::nullopt;
  return id.Eax & kSignatureMask;
}

UINT8 ConfigByte(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL* pci, UINT8 bus, SataLocation at, UINT8 reg) {
  UINT8 value = 0xFF;
  if (pci == nullptr ||
      EFI_ERROR(pci->Pci.Read(pci, EfiPciWidthUint8, EfiPciAddress(bus, at.device, at.function, reg), 1, &value))) {
    return 0xFF;
  }
  return value;
}

// The first PCI node of a path.
std::optional<SataLocation> FirstPciNode(const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (path == nullptr) return std::nullopt;
  ByteReader nodes(path, GetDevicePathSize(path));
  while (true) {
    const auto type = nodes.Read<UINT8>();
    const auto subType = nodes.Read<UINT8>();
    const auto length = nodes.Read<UINT16>();
    if (!type || !subType || !length || *length < sizeof(EFI_DEVICE_PATH_PROTOCOL)) return std::nullopt;
    if (*type == END_DEVICE_PATH_TYPE) return std::nullopt;
    auto body = nodes.Sub(*length - sizeof(EFI_DEVICE_PATH_PROTOCOL));
    if (!body) return std::nullopt;
    if (*type == HARDWARE_DEVICE_PATH && *subType == HW_PCI_DP) {
      const auto function = body->Read<UINT8>();
      const auto device = body->Read<UINT8>();
      if (!function || !device) return std::nullopt;
      return SataLocation{*device, *function};
    }
  }
}

bool Same(SataLocation a, SataLocation b) { return a.device == b.device && a.function == b.function; }

enum class Found { kSkip, kTaken, kStop };

struct Controller {
  UINT8 subClass;
  bool chipset;
};

// The chipset's controller through the root port the platform names; an
// index of 0xFF ends the scan, one outside the eight ports skips the drive.
Found ChipsetController(const Scan& scan, const EFI_DEVICE_PATH_PROTOCOL* path, Controller& c) {
  if (ClassifyStorageController(path)) return Found::kSkip;
  const auto* platform = LocateProtocolInterface<SATA_ROOT_PORT_PROTOCOL>(SATA_ROOT_PORT_PROTOCOL_GUID);
  if (platform == nullptr || platform->Record == nullptr) return Found::kSkip;
  const UINT8 index = platform->Record[kSataRootPortIndexOffset];
  if (index == kNoSataRootPort) return Found::kStop;
  if (index >= std::size(kRootPorts)) return Found::kSkip;
  const UINT8 bus = ConfigByte(scan.pci, 0, kRootPorts[index], kSecondaryBusRegister);
  c = {ConfigByte(scan.pci, bus, {0, kChipsetControllerFunction}, kSubClassRegister), true};
  return Found::kTaken;
}

Controller IntegratedController(const Scan& scan) {
  const IntegratedRow& row = *scan.integrated;
  if (!row.bridged) return {ConfigByte(scan.pci, 0, row.node, kSubClassRegister), false};
  const UINT8 bus = ConfigByte(scan.pci, 0, row.node, kSecondaryBusRegister);
  return {ConfigByte(scan.pci, bus, {0, row.controllerFunction}, kSubClassRegister), false};
}

bool Identify(EFI_DISK_INFO_PROTOCOL* disk, CHAR16* drive) {
  UINT8 data[kIdentifyBytes] = {};
  UINT32 size = sizeof(data);
  EFI_STATUS status = disk->Identify(disk, data, &size);
  if (status == EFI_BUFFER_TOO_SMALL) {
    PoolPtr<UINT8> larger = AllocateZeroed<UINT8>(size);
    if (!larger) return false;
    if (EFI_ERROR(disk->Identify(disk, larger.Get(), &size))) return false;
    return DescribeIdentifiedDrive({larger.Get(), size}, drive, kDriveChars);
  }
  return !EFI_ERROR(status) && DescribeIdentifiedDrive({data, size}, drive, kDriveChars);
}

Found DescribeDrive(const Scan& scan, EFI_HANDLE handle) {
  auto* disk = HandleProtocolOn<EFI_DISK_INFO_PROTOCOL>(handle, EFI_DISK_INFO_PROTOCOL_GUID);
  auto* path = HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  const std::optional<SataLocation> node = FirstPciNode(path);
  if (disk == nullptr || !node) return Found::kSkip;
  Controller controller{};
  if (Same(*node, scan.chipsetPort)) {
    if (const Found f = ChipsetController(scan, path, controller); f != Found::kTaken) return f;
  } else if (Same(*node, scan.integrated->node)) {
    controller = IntegratedController(scan);
  } else {
    return Found::kSkip;
  }
  UINT32 channel = 0, device = 0;
  if (EFI_ERROR(disk->WhichIde(disk, &channel, &device))) return Found::kSkip;
  const std::optional<UINT32> port =
      SataPortOfDrive(controller.subClass, controller.chipset, channel, device, node->function);
  CHAR16 drive[kDriveChars] = {};
  if (!port || !Identify(disk, drive)) return Found::kSkip;
  WriteLine(*port, drive);
  return Found::kTaken;
}

std::optional<Scan> PrepareScan() {
  const std::optional<UINT32> signature = ProcessorSignature();
  if (!signature) return std::nullopt;
  const auto integrated = std::ranges::find(kIntegrated, *signature, &IntegratedRow::signature);
  const auto chipset = std::ranges::find(kChipsetRootPorts, *signature, &RootPortRow::signature);
  if (integrated == std::end(kIntegrated) || chipset == std::end(kChipsetRootPorts)) return std::nullopt;
  auto* pci = LocateProtocolInterface<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_GUID);
  return Scan{integrated, chipset->port, pci};
}

}  // namespace

void BuildSataPortLines() {
  if (Lines.rows != nullptr) return;
  Lines.rows = static_cast<CHAR16(*)[kLineChars]>(AllocatePoolBlock(kPortLines * sizeof(*Lines.rows)));
  if (Lines.rows == nullptr) return;
  for (UINTN port = 0; port < kPortLines; ++port) WriteLine(port, u"N/A");
  const std::optional<Scan> scan = PrepareScan();
  if (!scan) return;
  const HandleBuffer disks = HandleBuffer::Locate(EFI_DISK_INFO_PROTOCOL_GUID);
  for (EFI_HANDLE handle : disks.Handles()) {
    if (DescribeDrive(*scan, handle) == Found::kStop) return;
  }
}

void FreeSataPortLines() {
  FreePoolBlock(Lines.rows);
  Lines.rows = nullptr;
}

void GetSataPortLine(UINT8 index, const CHAR16** line) {
  if (line == nullptr) return;
  *line = Lines.rows != nullptr && index < kPortLines ? Lines.rows[index] : nullptr;
}

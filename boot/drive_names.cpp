// The descriptions of hard-drive boot options: the drive's model name and
// SATA port, or the note that the drive is not present.
#include <algorithm>

#include "boot/bootoptions.h"
#include "boot/launch.h"
#include "boot/option_names.h"
#include "boot/pci_config.h"
#include "engine/device_paths.h"
#include "engine/firmware_services.h"
#include "engine/format.h"
#include "engine/memory.h"
#include "platform/owned.h"
#include "platform/uefi/block_io.h"
#include "platform/uefi/disk_info.h"
#include "platform/uefi/simple_file_system.h"

namespace {

constexpr UINT8 kIdeFunctionWithFourDrives = 5;
constexpr UINT16 kAtapiPorts[] = {0, 1, 2, 3, 4, 5};
// The AMD chipset SATA functions behind the bridge at device 0, function 1,
// and the labels of their channels.
constexpr UINT32 kAmdBridgeSataIds[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022};
constexpr UINT16 kAmdChannelLabels[] = {1, 2, 5, 6, 3, 4, 7, 8};
constexpr UINT8 kAmdSataDevice = 0x11;
constexpr UINT16 kAmdAhciIds[] = {0x7901, 0x7904};
// The longest decoration of a description: " (Drive not present)"; the port
// form " (SATA6G_65535: )" is shorter.
constexpr UINTN kLongestDecoration = sizeof(" (Drive not present)") - 1;

ByteSpan HandlePath(EFI_HANDLE handle) {
  auto* path = HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  return ByteSpan(reinterpret_cast<const UINT8*>(path), GetDevicePathSize(path));
}

// The path without its last node, as a new pool path; NULL when nothing is
// left of it.
PoolPtr<EFI_DEVICE_PATH_PROTOCOL> WithoutLastNode(ByteSpan path) {
  const std::optional<ByteSpan> last = LastDevicePathNode(path);
  if (!last || last->data() == path.data()) return {};
  const UINTN keep = static_cast<UINTN>(last->data() - path.data());
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> shorter(
      static_cast<EFI_DEVICE_PATH_PROTOCOL*>(EngineAllocatePool(keep + sizeof(kEndDevicePathNode))));
  if (!shorter) return {};
  __builtin_memcpy(shorter.Get(), path.data(), keep);
  __builtin_memcpy(reinterpret_cast<UINT8*>(shorter.Get()) + keep, kEndDevicePathNode, sizeof kEndDevicePathNode);
  return shorter;
}

// The controller's driver names its child, the disk, when the disk's own
// driver has no name for it.
const CHAR16* NameFromParents(EFI_HANDLE disk) {
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> path = WithoutLastNode(HandlePath(disk));
  while (path) {
    EFI_DEVICE_PATH_PROTOCOL* remaining = path.Get();
    EFI_HANDLE parent = nullptr;
    if (EFI_ERROR(BootServices().LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL_GUID, &remaining, &parent))) return nullptr;
    ControllerName name{};
    if (GetControllerName(parent, disk, name)) return name.name;
    if (name.foundChild) return nullptr;
    path = WithoutLastNode(DevicePathSpan(path.Get()));
  }
  return nullptr;
}

struct DrivePathNodes {
  std::optional<ByteSpan> Pci;
  std::optional<ByteSpan> Messaging;
};

DrivePathNodes FindDrivePathNodes(ByteSpan path) {
  DrivePathNodes found;
  for (ByteSpan rest = path;;) {
    const std::optional<ByteSpan> node = FirstDevicePathNode(rest);
    if (!node || (*node)[0] == END_DEVICE_PATH_TYPE) return found;
    if ((*node)[0] == HARDWARE_DEVICE_PATH && (*node)[1] == HW_PCI_DP) found.Pci = node;
    if ((*node)[0] == MESSAGING_DEVICE_PATH) found.Messaging = node;
    rest = rest.subspan(node->size());
  }
}

UINT8 NodeByte(const std::optional<ByteSpan>& node, UINTN offset) {
  return node ? ReadAt<UINT8>(*node, offset).value_or(0) : 0;
}

UINT16 PortOnController(EFI_HANDLE disk, const DrivePathNodes& nodes, UINT32 channel) {
  const UINT8 function = NodeByte(nodes.Pci, 4);
  const UINT8 device = NodeByte(nodes.Pci, 5);
  const std::optional<PciLocation> at =
      PciLocationOfPath(HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(disk, EFI_DEVICE_PATH_PROTOCOL_GUID));
  if (!at) return kNoSataPort;
  const UINT32 id = ReadPciConfig32(*at, kPciIdOffset);
  if (device == 0 && function == 1 && std::ranges::count(kAmdBridgeSataIds, id) != 0) {
    return channel < std::size(kAmdChannelLabels) ? static_cast<UINT16>(kAmdChannelLabels[channel] - 1) : kNoSataPort;
  }
  if (device == kAmdSataDevice && function == 0) return static_cast<UINT16>(channel);
  if (device == 0 && (function == 2 || function == 0) &&
      std::ranges::count(kAmdAhciIds, static_cast<UINT16>(id >> 16)) != 0) {
    return static_cast<UINT16>(channel);
  }
  return kNoSataPort;
}

}  // namespace

UINTN GetDriveModelName(EFI_HANDLE disk, CHAR16 (&name)[kModelNameChars]) {
  name[0] = 0;
  disk = GetWholeDiskHandle(disk);
  ControllerName own{};
  const CHAR16* found = GetControllerName(disk, nullptr, own) ? own.name : NameFromParents(disk);
  if (found == nullptr) return 0;
  UINTN length = FormatString(name, kModelNameChars, u"%s", found);
  while (length > 0 && name[length - 1] == u' ') name[--length] = 0;
  return length;
}

UINT16 GetSataPortIndex(EFI_HANDLE disk) {
  const DrivePathNodes nodes = FindDrivePathNodes(HandlePath(disk));
  auto* info = HandleProtocolOn<EFI_DISK_INFO_PROTOCOL>(disk, EFI_DISK_INFO_PROTOCOL_GUID);
  UINT32 channel = 0;
  UINT32 device = 0;
  if (info == nullptr || EFI_ERROR(info->WhichIde(info, &channel, &device))) return kNoSataPort;
  const UINT8 subType = nodes.Messaging ? (*nodes.Messaging)[1] : 0;
  if (subType == MSG_NVME_NAMESPACE_DP) return kNoSataPort;
  if (subType == MSG_ATAPI_DP) {
    if (NodeByte(nodes.Pci, 4) == kIdeFunctionWithFourDrives) device += 2;
    const UINTN index = channel + 2 * device;
    return index < std::size(kAtapiPorts) ? kAtapiPorts[index] : kNoSataPort;
  }
  return PortOnController(disk, nodes, channel);
}

CHAR16* GetHardDriveOptionName(ByteSpan shortFormPath, const CHAR16* description) {
  if (description == nullptr || !MeasureDevicePath(shortFormPath)) return nullptr;
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> full(
      ExpandHardDriveShortFormPath(reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(shortFormPath.data())));
  if (!full) return nullptr;
  CHAR16 model[kModelNameChars] = {};
  const UINTN size = StringLength(description) + kModelNameChars + kLongestDecoration + 1;
  PoolPtr<CHAR16> text(static_cast<CHAR16*>(EngineAllocateZeroPool(size * sizeof(CHAR16))));
  if (!text) return nullptr;
  EFI_DEVICE_PATH_PROTOCOL* remaining = full.Get();
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(BootServices().LocateDevicePath(&EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, &remaining, &handle))) {
    FormatString(text.Get(), size, u"%s (Drive not present)", description);
    return text.Release();
  }
  remaining = full.Get();
  if (EFI_ERROR(BootServices().LocateDevicePath(&EFI_BLOCK_IO_PROTOCOL_GUID, &remaining, &handle))) return nullptr;
  const EFI_HANDLE disk = GetWholeDiskHandle(handle);
  if (disk == handle) return nullptr;
  const UINTN modelLength = GetDriveModelName(disk, model);
  const UINT16 port = GetSataPortIndex(disk);
  if (port != kNoSataPort) {
    FormatString(text.Get(), size, u"%s (SATA6G_%d: %s)", description, port + 1, model);
  } else if (modelLength != 0) {
    FormatString(text.Get(), size, u"%s (%s)", description, model);
  } else {
    FormatString(text.Get(), size, u"%s", description);
  }
  return text.Release();
}

void RenameHardDriveBootOptions() {
  for (BootOptionRecord& option : BootOptions.Boot.Records()) {
    const std::optional<ByteSpan> first = FirstDevicePathNode(option.Path());
    if (!first || (*first)[0] != MEDIA_DEVICE_PATH || (*first)[1] != MEDIA_HARDDRIVE_DP) continue;
    if (CHAR16* renamed = GetHardDriveOptionName(option.Path(), option.Description.Get())) {
      option.Description.Reset(renamed);
    }
  }
}

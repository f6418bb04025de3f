// The names of legacy devices: the option ROM's own description when the
// BBS entry has one, else the location and kind of the device, with the
// disk size when its path leads to a disk.
#include "boot/launch.h"
#include "boot/legacy_internal.h"
#include "boot/option_names.h"
#include "engine/device_paths.h"
#include "engine/engine.h"
#include "engine/format.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "platform/hardware.h"
#include "platform/uefi/block_io.h"

namespace {

// The kinds in the driver's strings, with their English text for a driver
// whose strings cannot be read.
struct TypeName {
  UINT16 type;
  EFI_STRING_ID id;
  const CHAR16* english;
};
constexpr TypeName kTypeNames[] = {{1, 0x0390, u"FDD"},
                                   {2, 0x0391, u"HDD"},
                                   {3, 0x0392, u"CD/DVD ROM"},
                                   {5, 0x0393, u"USB"},
                                   {6, 0x0394, u"Embedded Network"},
                                   {0x80, 0x0395, u"BEV"}};
constexpr EFI_STRING_ID kUnknownStringId = 0x0396;
constexpr UINT16 kBbsTypeCdDvd = 3;
constexpr UINT8 kBbsDriveNodeSubtype = 9;
constexpr UINTN kNameChars = kLegacyDeviceNameLength + 1;

using DeviceName = CHAR16[kNameChars];

// The ASCII description that the option ROM left in low memory.
void CopyRomDescription(UINT32 address, DeviceName& name) {
  UINTN n = 0;
  for (; n < kLegacyDeviceNameLength; ++n) {
    const UINT8 c = PhysicalRead8(address + n);
    if (c == 0) break;
    name[n] = c;
  }
  name[n] = 0;
}

// The kind's text: a pool string, or the English text, or NULL for a kind
// without a name.
const CHAR16* TypeText(UINT16 type, PoolPtr<CHAR16>& read) {
  for (const TypeName& row : kTypeNames) {
    if (row.type != type) continue;
    read.Reset(GetHiiString(kEngineHiiHandleAlias, row.id, nullptr));
    return read ? read.Get() : row.english;
  }
  return nullptr;
}

void DescribeByLocation(const BbsTableView& bbs, UINTN index, DeviceName& name) {
  PoolPtr<CHAR16> location(GetDevicePathLocationName(bbs.Handle(index), static_cast<UINT16>(index), bbs.HddInfo()));
  PoolPtr<CHAR16> typeRead;
  const CHAR16* type = TypeText(bbs.DeviceType(index), typeRead);
  PoolPtr<CHAR16> unknown(GetHiiString(kEngineHiiHandleAlias, kUnknownStringId, nullptr));
  const CHAR16* fallback = unknown ? unknown.Get() : u"Unknown";
  FormatString(name, kNameChars, u"%s %s", location ? location.Get() : fallback, type != nullptr ? type : fallback);
}

// A node that names a legacy drive by its PCI place and drive number.
bool NamesDrive(ByteSpan node, const BbsTableView& bbs, UINTN index) {
  if (node.size() < 15 || (node[0] & 0x7F) != BBS_DEVICE_PATH || node[1] != kBbsDriveNodeSubtype) return false;
  return node[4] == static_cast<UINT8>(bbs.Bus(index)) && node[5] == static_cast<UINT8>(bbs.Device(index)) &&
         node[6] == static_cast<UINT8>(bbs.Function(index)) && ReadAt<UINT64>(node, 7) == bbs.DriveNumber(index);
}

ByteSpan DrivePath(const BbsTableView& bbs, UINTN index) {
  HandleBuffer disks = HandleBuffer::Locate(EFI_BLOCK_IO_PROTOCOL_GUID);
  for (EFI_HANDLE disk : disks.Handles()) {
    const ByteSpan path =
        DevicePathSpan(HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(disk, EFI_DEVICE_PATH_PROTOCOL_GUID));
    for (ByteReader nodes(path); !nodes.AtEnd();) {
      const auto header = nodes.Peek<EFI_DEVICE_PATH_PROTOCOL>();
      if (!header || DevicePathNodeLength(*header) < sizeof(*header)) break;
      const auto node = nodes.Take(DevicePathNodeLength(*header));
      if (!node) break;
      if (NamesDrive(*node, bbs, index)) return path;
    }
  }
  return {};
}

void AppendSizeSuffix(const BbsTableView& bbs, UINTN index, DeviceName& name) {
  ByteSpan path =
      DevicePathSpan(HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(bbs.Handle(index), EFI_DEVICE_PATH_PROTOCOL_GUID));
  if (path.empty() && bbs.DeviceType(index) != kBbsTypeCdDvd) path = DrivePath(bbs, index);
  if (path.empty()) return;
  PoolPtr<CHAR16> suffix(GetDevicePathSizeSuffix(path));
  if (!suffix) return;
  UINTN length = StringLength(name);
  while (length > 0 && name[length - 1] == u' ') name[--length] = 0;
  DeviceName base;
  __builtin_memcpy(base, name, sizeof(base));
  FormatString(name, kNameChars, u"%s %s ", base, suffix.Get());
}

}  // namespace

void NameLegacyDevice(const BbsTableView& bbs, UINTN index, LegacyDeviceEntry& device) {
  DeviceName& name = device.Name;
  name[0] = 0;
  if (const UINT32 address = bbs.DescriptionAddress(index); address != 0 && bbs.Has(index)) {
    CopyRomDescription(address, name);
  } else {
    DescribeByLocation(bbs, index, name);
  }
  AppendSizeSuffix(bbs, index, device.Name);
}

// The location text of a device: what kind of bus node the device hangs
// off, with its number on that bus.
#include "boot/load_option.h"
#include "boot/option_names.h"
#include "engine/device_paths.h"
#include "engine/format.h"
#include "engine/memory.h"
#include "platform/owned.h"

namespace {

constexpr UINTN kLocationChars = 51;
constexpr UINTN kIdentifyWord76 = 76 * 2;
constexpr UINT16 kSataCapabilityBits = 0x0006;  // SATA Gen1 or Gen2 supported
constexpr UINT8 kUsbClassPhysical = 5;
constexpr UINT8 kUsbClassMassStorage = 8;
constexpr UINTN kMacShownBytes = 6;

enum MessagingSubtype : UINT8 {
  Atapi = 1,
  Scsi = 2,
  FibreChannel = 3,
  Ieee1394 = 4,
  Usb = 5,
  I2o = 6,
  InfiniBand = 9,
  Vendor = 10,
  Mac = 11,
  Ipv4 = 12,
  Ipv6 = 13,
  Uart = 14,
  UsbClass = 15,
  LogicalUnit = 17,
  Sata = 18,
  Iscsi = 19,
};

template <typename T>
T Field(ByteSpan node, UINTN offset) {
  return ReadAt<T>(node, offset).value_or(T{});
}

// A drive counts as SATA when its IDENTIFY data says it speaks SATA.
bool IsSataDrive(UINT16 bbsIndex, ByteSpan hddInfo) {
  if (bbsIndex == 0) return false;
  const UINTN entry = (bbsIndex - 1u) / 2;
  const UINTN block = kHddInfoHeaderSize + (bbsIndex % 2 == 1 ? 0 : kIdentifyDataSize);
  const std::optional<UINT16> word = ReadAt<UINT16>(hddInfo, entry * kHddInfoEntrySize + block + kIdentifyWord76);
  return word && *word != 0xFFFF && (*word & kSataCapabilityBits) != 0;
}

const CHAR16* const kIdePositions[] = {u"Primary Master", u"Primary Slave", u"Secondary Master", u"Secondary Slave"};

bool FormatAtapi(CHAR16* out, ByteSpan node, UINT16 bbsIndex, ByteSpan hddInfo) {
  const UINTN position = (Field<UINT8>(node, 4) != 0 ? 2 : 0) + (Field<UINT8>(node, 5) != 0 ? 1 : 0);
  if (IsSataDrive(bbsIndex, hddInfo)) return FormatString(out, kLocationChars, u"SATA %d", position) != kFormatFailed;
  return FormatString(out, kLocationChars, u"%s", kIdePositions[position]) != kFormatFailed;
}

bool FormatMac(CHAR16* out, ByteSpan node) {
  CHAR16* at = out + FormatString(out, kLocationChars, u"Mac: ");
  for (UINTN i = 0; i < kMacShownBytes; ++i) {
    at += FormatString(at, kLocationChars - static_cast<UINTN>(at - out), u"%02x", Field<UINT8>(node, 4 + i));
  }
  return true;
}

const CHAR16* UsbClassFormat(UINT8 deviceClass) {
  if (deviceClass == kUsbClassPhysical) return u"USB %xh - Physical Device";
  if (deviceClass == kUsbClassMassStorage) return u"USB %xh - Mass Storage Device";
  return u"USB %xh - Class Device";
}

// False when the node gives no text.
bool FormatNode(CHAR16* out, ByteSpan node, UINT16 bbsIndex, ByteSpan hddInfo) {
  auto put = [out](const CHAR16* format, auto... args) {
    return FormatString(out, kLocationChars, format, args...) != kFormatFailed;
  };
  switch (node[1]) {
    case Atapi:
      return FormatAtapi(out, node, bbsIndex, hddInfo);
    case Scsi:
      return put(u"SCSI %d LUN %d", Field<UINT16>(node, 4), Field<UINT16>(node, 6));
    case FibreChannel:
      return put(u"Fibre Channel %ld LUN %ld", Field<UINT64>(node, 8), Field<UINT64>(node, 16));
    case Ieee1394:
      return put(u"1394 Device");
    case Usb:
      return put(u"USB %d", Field<UINT8>(node, 4));
    case I2o:
      return put(u"I20 (Tid: %x)", Field<UINT32>(node, 4));
    case InfiniBand:
      return put(u"InfiniBand Device %ld", Field<UINT64>(node, 40));
    case Vendor:
      return put(u"Vendor Specific Device");
    case Mac:
      return FormatMac(out, node);
    case Ipv4:
      return put(u"Network IPv4 Device %d", Field<UINT16>(node, 12));
    case Ipv6:
      return put(u"Network IPv6 Device %d", Field<UINT16>(node, 36));
    case Uart:
      return put(u"UART Device (Baud Rate: %ld)", Field<UINT64>(node, 8));
    case UsbClass:
      return put(UsbClassFormat(Field<UINT8>(node, 8)), Field<UINT8>(node, 8));
    case LogicalUnit:
      return put(u"USB Logical Device %d", Field<UINT8>(node, 4));
    case Sata:
      return put(u"USB SATA Device %d", Field<UINT16>(node, 4));
    case Iscsi:
      return put(u"USB iSCSI Device %ld", Field<UINT64>(node, 8));
    default:
      return false;
  }
}

}  // namespace

CHAR16* DevicePathLocationName(ByteSpan path, UINT16 bbsIndex, ByteSpan hddInfo) {
  PoolPtr<CHAR16> text(static_cast<CHAR16*>(EngineAllocateZeroPool(kLocationChars * sizeof(CHAR16))));
  if (!text) return nullptr;
  bool named = false;
  for (ByteSpan rest = path;;) {
    const std::optional<ByteSpan> node = FirstDevicePathNode(rest);
    if (!node || (*node)[0] == END_DEVICE_PATH_TYPE) break;
    if ((*node)[0] == MESSAGING_DEVICE_PATH) {
      CHAR16 candidate[kLocationChars] = {};
      if (FormatNode(candidate, *node, bbsIndex, hddInfo)) {
        __builtin_memcpy(text.Get(), candidate, sizeof candidate);
        named = true;
      }
    }
    rest = rest.subspan(node->size());
  }
  return named ? text.Release() : nullptr;
}

CHAR16* GetDevicePathLocationName(EFI_HANDLE device, UINT16 bbsIndex, ByteSpan hddInfo) {
  auto* path = HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(device, EFI_DEVICE_PATH_PROTOCOL_GUID);
  if (path == nullptr) return nullptr;
  return DevicePathLocationName(ByteSpan(reinterpret_cast<const UINT8*>(path), GetDevicePathSize(path)), bbsIndex,
                                hddInfo);
}

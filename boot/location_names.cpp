// The location text of a device: what kind of bus node the device hangs
// off, with its number on that bus.
#include <iterator>

#include "boot/load_option.h"
#include "boot/option_names.h"
#include "engine/device_paths.h"
#include "engine/engine.h"
#include "engine/format.h"
#include "engine/memory.h"
#include "engine/strings.h"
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

// A location text: its string in the driver's package, and the English
// text for a package without it.
struct LocationText {
  EFI_STRING_ID Id;
  const CHAR16* Fallback;
};
constexpr LocationText kIdePositions[] = {{0x0340, u"Primary Master"},
                                          {0x0341, u"Primary Slave"},
                                          {0x0342, u"Secondary Master"},
                                          {0x0343, u"Secondary Slave"}};
constexpr LocationText kSataText = {0x0344, u"SATA %d"};
constexpr LocationText kScsiText = {0x0345, u"SCSI %d LUN %d"};
constexpr LocationText kFibreChannelText = {0x0346, u"Fibre Channel %ld LUN %ld"};
constexpr LocationText kIeee1394Text = {0x0347, u"1394 Device"};
constexpr LocationText kUsbText = {0x0348, u"USB %d"};
constexpr LocationText kI2oText = {0x0349, u"I20 (Tid: %x)"};
constexpr LocationText kInfiniBandText = {0x034A, u"InfiniBand Device %ld"};
constexpr LocationText kVendorText = {0x034B, u"Vendor Specific Device"};
constexpr LocationText kMacText = {0x034C, u"Mac: %s"};
constexpr LocationText kIpv4Text = {0x034D, u"Network IPv4 Device %d"};
constexpr LocationText kIpv6Text = {0x034E, u"Network IPv6 Device %d"};
constexpr LocationText kUartText = {0x034F, u"UART Device (Baud Rate: %ld)"};
constexpr LocationText kUsbPhysicalText = {0x0350, u"USB %xh - Physical Device"};
constexpr LocationText kUsbMassStorageText = {0x0351, u"USB %xh - Mass Storage Device"};
constexpr LocationText kUsbClassText = {0x0352, u"USB %xh - Class Device"};
constexpr LocationText kLogicalUnitText = {0x0353, u"USB Logical Device %d"};
constexpr LocationText kUsbSataText = {0x0354, u"USB SATA Device %d"};
constexpr LocationText kUsbIscsiText = {0x0355, u"USB iSCSI Device %ld"};

// Formats the text of the current language into the location buffer.
template <typename... Args>
bool Put(CHAR16* out, const LocationText& text, Args... args) {
  PoolPtr<CHAR16> format(GetHiiString(kEngineHiiHandleAlias, text.Id, nullptr));
  return FormatString(out, kLocationChars, format ? format.Get() : text.Fallback, args...) != kFormatFailed;
}

bool FormatAtapi(CHAR16* out, ByteSpan node, UINT16 bbsIndex, ByteSpan hddInfo) {
  const UINTN position = (Field<UINT8>(node, 4) != 0 ? 2 : 0) + (Field<UINT8>(node, 5) != 0 ? 1 : 0);
  if (IsSataDrive(bbsIndex, hddInfo)) return Put(out, kSataText, position);
  return Put(out, kIdePositions[position]);
}

bool FormatMac(CHAR16* out, ByteSpan node) {
  CHAR16 digits[2 * kMacShownBytes + 1] = {};
  for (UINTN i = 0; i < kMacShownBytes; ++i) {
    FormatString(digits + 2 * i, std::size(digits) - 2 * i, u"%02x", Field<UINT8>(node, 4 + i));
  }
  return Put(out, kMacText, static_cast<const CHAR16*>(digits));
}

const LocationText& UsbClassText(UINT8 deviceClass) {
  if (deviceClass == kUsbClassPhysical) return kUsbPhysicalText;
  if (deviceClass == kUsbClassMassStorage) return kUsbMassStorageText;
  return kUsbClassText;
}

// False when the node gives no text.
bool FormatNode(CHAR16* out, ByteSpan node, UINT16 bbsIndex, ByteSpan hddInfo) {
  switch (node[1]) {
    case Atapi:
      return FormatAtapi(out, node, bbsIndex, hddInfo);
    case Scsi:
      return Put(out, kScsiText, Field<UINT16>(node, 4), Field<UINT16>(node, 6));
    case FibreChannel:
      return Put(out, kFibreChannelText, Field<UINT64>(node, 8), Field<UINT64>(node, 16));
    case Ieee1394:
      return Put(out, kIeee1394Text);
    case Usb:
      return Put(out, kUsbText, Field<UINT8>(node, 4));
    case I2o:
      return Put(out, kI2oText, Field<UINT32>(node, 4));
    case InfiniBand:
      return Put(out, kInfiniBandText, Field<UINT64>(node, 40));
    case Vendor:
      return Put(out, kVendorText);
    case Mac:
      return FormatMac(out, node);
    case Ipv4:
      return Put(out, kIpv4Text, Field<UINT16>(node, 12));
    case Ipv6:
      return Put(out, kIpv6Text, Field<UINT16>(node, 36));
    case Uart:
      return Put(out, kUartText, Field<UINT64>(node, 8));
    case UsbClass:
      return Put(out, UsbClassText(Field<UINT8>(node, 8)), Field<UINT8>(node, 8));
    case LogicalUnit:
      return Put(out, kLogicalUnitText, Field<UINT8>(node, 4));
    case Sata:
      return Put(out, kUsbSataText, Field<UINT16>(node, 4));
    case Iscsi:
      return Put(out, kUsbIscsiText, Field<UINT64>(node, 8));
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

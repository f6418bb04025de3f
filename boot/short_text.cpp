// The short text of a device path that the driver-health list shows: one
// brief form per node, in path order.
#include "boot/load_option.h"
#include "boot/option_names.h"
#include "engine/format.h"
#include "engine/memory.h"
#include "platform/owned.h"

namespace {

constexpr UINT8 kPcCardSubtype = 2;
constexpr UINT8 kMessagingVendorSubtype = 10;
constexpr UINT8 kSignatureMbr = 1;
constexpr UINT8 kSignatureGuid = 2;

template <typename T>
T Field(ByteSpan node, UINTN offset) {
  return ReadAt<T>(node, offset).value_or(T{});
}

// A GUID field of the node, zero where the node is too short for it.
EFI_GUID GuidField(ByteSpan node, UINTN offset) { return Field<EFI_GUID>(node, offset); }

// Appends formatted text; the last character of the buffer stays the
// terminator, so a long path is cut where the buffer ends.
class ShortText {
 public:
  explicit ShortText(CHAR16* buffer) : buffer_(buffer) {}
  template <typename... Args>
  void Put(const CHAR16* format, Args... args) {
    used_ += FormatString(buffer_ + used_, kShortTextChars - used_, format, args...);
  }
  // The name of a file node, bounded by the node's own bytes.
  void PutFileName(ByteSpan node) {
    for (UINTN offset = 4; offset + sizeof(CHAR16) <= node.size() && used_ + 1 < kShortTextChars; offset += 2) {
      const CHAR16 c = Field<CHAR16>(node, offset);
      if (c == 0) break;
      buffer_[used_++] = c;
    }
    Put(u"\\");
  }

 private:
  CHAR16* buffer_;
  UINTN used_ = 0;
};

void PutHardDrive(ShortText& text, ByteSpan node) {
  const UINT32 partition = Field<UINT32>(node, 4);
  const UINT8 mbrType = Field<UINT8>(node, 40);
  const UINT8 signatureType = Field<UINT8>(node, 41);
  if (signatureType == kSignatureMbr) {
    text.Put(u"HD(Part%d,Sig%08X)", partition, Field<UINT32>(node, 24));
  } else if (signatureType == kSignatureGuid) {
    const EFI_GUID signature = GuidField(node, 24);
    text.Put(u"HD(Part%d,Sig%g)", partition, &signature);
  } else {
    text.Put(u"HD(Part%d,MBRType=%02x,SigType=%02x)", partition, mbrType, signatureType);
  }
}

void PutVendor(ShortText& text, const CHAR16* format, ByteSpan node) {
  const EFI_GUID vendor = GuidField(node, 4);
  text.Put(format, &vendor);
}

void PutNode(ShortText& text, ByteSpan node) {
  const UINT8 type = node[0];
  const UINT8 subType = node[1];
  if (type == HARDWARE_DEVICE_PATH && subType == HW_PCI_DP) {
    text.Put(u"PCI(%X|%X)\\", Field<UINT8>(node, 5), Field<UINT8>(node, 4));
  } else if (type == HARDWARE_DEVICE_PATH && subType == kPcCardSubtype) {
    text.Put(u"Pccard(Socket %x)\\", Field<UINT8>(node, 4));
  } else if (type == HARDWARE_DEVICE_PATH && subType == HW_VENDOR_DP) {
    PutVendor(text, u"VenHw(%g)\\", node);
  } else if (type == MESSAGING_DEVICE_PATH && subType == MSG_ATAPI_DP) {
    text.Put(u"ATA(%s,%s)\\", Field<UINT8>(node, 4) == 0 ? u"Pri" : u"Sec", Field<UINT8>(node, 5) == 0 ? u"Ma" : u"Sl");
  } else if (type == MESSAGING_DEVICE_PATH && subType == MSG_SCSI_DP) {
    text.Put(u"SCSI(%x,%x)\\", Field<UINT16>(node, 4), Field<UINT16>(node, 6));
  } else if (type == MESSAGING_DEVICE_PATH && subType == MSG_USB_DP) {
    text.Put(u"USB(%x,%x)\\", Field<UINT8>(node, 4), Field<UINT8>(node, 5));
  } else if (type == MESSAGING_DEVICE_PATH && subType == kMessagingVendorSubtype) {
    PutVendor(text, u"VenMsg(%g)\\", node);
  } else if (type == MEDIA_DEVICE_PATH && subType == MEDIA_HARDDRIVE_DP) {
    PutHardDrive(text, node);
  } else if (type == MEDIA_DEVICE_PATH && subType == MEDIA_CDROM_DP) {
    text.Put(u"CDROM(Entry%x)\\", Field<UINT32>(node, 4));
  } else if (type == MEDIA_DEVICE_PATH && subType == MEDIA_VENDOR_DP) {
    PutVendor(text, u"VenMedia(%g)\\", node);
  } else if (type == MEDIA_DEVICE_PATH && subType == MEDIA_FILEPATH_DP) {
    text.PutFileName(node);
  } else if (type == ACPI_DEVICE_PATH || type == END_DEVICE_PATH_TYPE) {
    // The root bridge says nothing the reader needs; after the end of one
    // instance the next follows.
  } else if (type == 0xFF) {
    text.Put(u"|");
  } else {
    text.Put(u"DevicePath(Type %x, SubType %x)", type, subType);
  }
}

}  // namespace

CHAR16* DevicePathToShortText(ByteSpan path) {
  PoolPtr<CHAR16> buffer(static_cast<CHAR16*>(EngineAllocateZeroPool(kShortTextChars * sizeof(CHAR16))));
  if (!buffer) return nullptr;
  ShortText text(buffer.Get());
  for (ByteSpan rest = path;;) {
    const std::optional<ByteSpan> node = FirstDevicePathNode(rest);
    if (!node ||
        (((*node)[0] & kDevicePathTypeMask) == END_DEVICE_PATH_TYPE && (*node)[1] == END_ENTIRE_DEVICE_PATH_SUBTYPE)) {
      break;
    }
    PutNode(text, *node);
    rest = rest.subspan(node->size());
  }
  return buffer.Release();
}

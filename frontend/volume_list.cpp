// The global volume list: which handles carry a file system, which of them
// are USB sticks, and the names the drive-choice pages show.
#include "engine/device_paths.h"
#include "engine/format.h"
#include "engine/memory.h"
#include "frontend/usb_files.h"
#include "platform/owned.h"
#include "platform/uefi/device_path.h"

constinit VolumeList Volumes = {};

namespace {

// Room for any "fsN:\ [USB S MB]" line.
constexpr UINTN kVolumeNameCapacity = 100;
// Room for the volume information with a short label; a longer label leaves
// the size unknown, and the plain name is shown.
constexpr UINTN kFileSystemInfoSize = 66;
constexpr UINTN kMebibyteShift = 20;

bool WalkUsbNodes(ByteReader nodes) {
  bool usb = false;
  while (auto type = nodes.Peek<UINT8>()) {
    auto subtype = ReadAt<UINT8>(nodes.Rest(), 1);
    auto length = ReadAt<UINT16>(nodes.Rest(), 2);
    // A node that does not fit ends the path: nothing of it is believed.
    if (!subtype || !length || *length < sizeof(EFI_DEVICE_PATH_PROTOCOL) || *length > nodes.Remaining()) break;
    if (*type == END_DEVICE_PATH_TYPE) break;
    if (*type == MESSAGING_DEVICE_PATH && *subtype != MSG_USB_DP) break;
    if (*type == MEDIA_DEVICE_PATH && *subtype == MEDIA_CDROM_DP) return false;
    if (*type == MESSAGING_DEVICE_PATH) usb = true;
    nodes.Skip(*length);
  }
  return usb;
}

bool IsUsbHandle(EFI_HANDLE handle) {
  const auto* path = HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  if (path == nullptr) return false;
  return IsUsbVolumePath({reinterpret_cast<const UINT8*>(path), GetDevicePathSize(path)});
}

// The volume size in MiB, or nothing when the information cannot be read.
std::optional<UINT64> VolumeMebibytes(EFI_HANDLE handle) {
  auto* fs = HandleProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (fs == nullptr || EFI_ERROR(fs->OpenVolume(fs, &root)) || root == nullptr) return std::nullopt;
  alignas(8) UINT8 info[kFileSystemInfoSize] = {};
  UINTN size = sizeof info;
  const EFI_STATUS status = root->GetInfo(root, &EFI_FILE_SYSTEM_INFO_GUID, &size, info);
  IgnoreStatus(root->Close(root));
  if (EFI_ERROR(status) || size < sizeof(EFI_FILE_SYSTEM_INFO_HEADER)) return std::nullopt;
  return ReadAt<UINT64>(ByteSpan(info), offsetof(EFI_FILE_SYSTEM_INFO_HEADER, VolumeSize)).value() >> kMebibyteShift;
}

template <typename... Args>
CHAR16* FormatCopy(const CHAR16* format, Args... args) {
  CHAR16 text[kVolumeNameCapacity];
  FormatString(text, kVolumeNameCapacity, format, args...);
  return DuplicateString(text);
}

template <typename T>
T* ZeroArray(UINT64 count) {
  return static_cast<T*>(EngineAllocateZeroPool(sizeof(T) * (count == 0 ? 1 : count)));
}

bool AllocateArrays(VolumeList& list) {
  list.UsbToVolume = ZeroArray<UINT64>(list.UsbVolumeCount);
  list.UsbFlags = ZeroArray<UINT8>(list.VolumeCount);
  list.Handles = ZeroArray<EFI_HANDLE>(list.VolumeCount);
  list.Names = ZeroArray<CHAR16*>(list.VolumeCount);
  list.SizedNames = ZeroArray<CHAR16*>(list.VolumeCount);
  list.UsbNames = ZeroArray<CHAR16*>(list.UsbVolumeCount);
  list.UsbDisplayNames = ZeroArray<CHAR16*>(list.UsbVolumeCount);
  return list.UsbToVolume && list.UsbFlags && list.Handles && list.Names && list.SizedNames && list.UsbNames &&
         list.UsbDisplayNames;
}

void NameVolume(VolumeList& list, UINT64 volume, UINT64& usbPosition) {
  const bool usb = list.UsbFlags[volume] != 0;
  list.Names[volume] = FormatCopy(u"fs%d:\\", volume);
  const std::optional<UINT64> mebibytes = VolumeMebibytes(list.Handles[volume]);
  list.SizedNames[volume] =
      mebibytes ? FormatCopy(u"fs%d:\\ [%d MB]", volume, *mebibytes) : FormatCopy(u"fs%d:\\", volume);
  if (!usb) return;
  list.UsbToVolume[usbPosition] = volume;
  list.UsbNames[usbPosition] = FormatCopy(u"fs%d:\\", volume);
  list.UsbDisplayNames[usbPosition] =
      mebibytes ? FormatCopy(u"fs%d:\\ [%s %d MB]", usbPosition, u"USB", *mebibytes) : FormatCopy(u"fs%d:\\", volume);
  ++usbPosition;
}

void FreeStrings(CHAR16** strings, UINT64 count) {
  if (strings == nullptr) return;
  for (UINT64 i = 0; i < count; ++i) FreePoolBlock(strings[i]);
  FreePoolBlock(strings);
}

}  // namespace

bool IsUsbVolumePath(std::span<const UINT8> devicePath) { return WalkUsbNodes(ByteReader(devicePath)); }

UINTN EnumerateVolumes(VolumeList& list) {
  HandleBuffer handles = HandleBuffer::Locate(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
  if (handles.Empty()) return 0;
  list.VolumeCount = handles.Handles().size();
  list.UsbVolumeCount = 0;
  // The flags go into a first pass so that the USB arrays can be sized.
  PoolPtr<UINT8> flags(ZeroArray<UINT8>(list.VolumeCount));
  if (!flags) return 0;
  for (UINT64 i = 0; i < list.VolumeCount; ++i) {
    flags.Get()[i] = IsUsbHandle(handles.Handles()[i]) ? 1 : 0;
    list.UsbVolumeCount += flags.Get()[i];
  }
  if (!AllocateArrays(list)) {
    ReleaseVolumeList(list);
    return 0;
  }
  __builtin_memcpy(list.UsbFlags, flags.Get(), list.VolumeCount);
  __builtin_memcpy(list.Handles, handles.Handles().data(), sizeof(EFI_HANDLE) * list.VolumeCount);
  UINT64 usbPosition = 0;
  for (UINT64 volume = 0; volume < list.VolumeCount; ++volume) NameVolume(list, volume, usbPosition);
  return 1;
}

void ReleaseVolumeList(VolumeList& list) {
  FreeStrings(list.Names, list.VolumeCount);
  FreeStrings(list.SizedNames, list.VolumeCount);
  FreeStrings(list.UsbNames, list.UsbVolumeCount);
  FreeStrings(list.UsbDisplayNames, list.UsbVolumeCount);
  FreePoolBlock(list.UsbToVolume);
  FreePoolBlock(list.UsbFlags);
  FreePoolBlock(list.Handles);
  list = {};
}

EFI_STATUS BuildVolumeList() {
  ReleaseVolumeList(Volumes);
  return EnumerateVolumes(Volumes) != 0 ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS FreeVolumeList() {
  ReleaseVolumeList(Volumes);
  return EFI_SUCCESS;
}

// The capsule lookup of the unattended update.
#include "frontend/update_capsule.h"

#include "engine/firmware_services.h"
#include "engine/memory.h"
#include "platform/uefi/system_table.h"

namespace {

constexpr CHAR16 kCapsuleGuidVariable[] = u"FwUpdCapGuid";
constexpr UINTN kCapsuleHeaderSizeOffset = 16;
// The first block of the list is the hand-off information table; its boot
// mode follows the common header and the table's version.
constexpr UINT16 kHandOffHobType = 0x0001;
constexpr UINTN kHandOffBootModeOffset = 12;
constexpr UINTN kHandOffMinimumBytes = 16;

// A capsule hand-off block: the common HOB header, then where the capsule lies.
struct CapsuleHob {
  UINT16 Type;
  UINT16 Length;
  UINT32 Reserved;
  UINT64 BaseAddress;
  UINT64 Length64;
};
static_assert(offsetof(CapsuleHob, BaseAddress) == 8 && offsetof(CapsuleHob, Length64) == 16);

EFI_GUID ConfiguredCapsuleGuid() {
  UINTN size = 0;
  void* value = GetVariableAlloc(kCapsuleGuidVariable, kUpdateCapsuleGuidVendor, nullptr, &size);
  EFI_GUID guid = kDefaultUpdateCapsuleGuid;
  if (value != nullptr && size == sizeof(EFI_GUID)) __builtin_memcpy(&guid, value, sizeof guid);
  IgnoreStatus(FreeBlockAndClear(&value));
  return guid;
}

}  // namespace

std::optional<ByteSpan> ImageInCapsuleBlock(ByteSpan block, const EFI_GUID& capsuleGuid) {
  if (ReadAt<EFI_GUID>(block, 0) == capsuleGuid) {
    const std::optional<UINT32> headerSize = ReadAt<UINT32>(block, kCapsuleHeaderSizeOffset);
    if (!headerSize || *headerSize > block.size()) return std::nullopt;
    block = block.subspan(*headerSize);
  }
  const std::optional<UINT32> imageSize = ReadAt<UINT32>(block, kImageSizeOffset);
  if (ReadAt<EFI_GUID>(block, 0) != kFirmwareImageGuid || !imageSize || *imageSize > block.size()) {
    return std::nullopt;
  }
  return block;
}

std::optional<UINT32> HandOffBootMode() {
  const void* hob = FindConfigurationTable(EFI_HOB_LIST_GUID);
  if (hob == nullptr) return std::nullopt;
  const ByteSpan head(static_cast<const UINT8*>(hob), kHandOffMinimumBytes);
  const std::optional<UINT16> length = ReadAt<UINT16>(head, sizeof(UINT16));
  if (ReadAt<UINT16>(head, 0) != kHandOffHobType || !length || *length < kHandOffMinimumBytes) return std::nullopt;
  return ReadAt<UINT32>(head, kHandOffBootModeOffset);
}

void FindUpdateCapsuleInHobs(const void** image, UINT64* length) {
  const EFI_GUID capsuleGuid = ConfiguredCapsuleGuid();
  const void* hob = FindConfigurationTable(EFI_HOB_LIST_GUID);
  if (hob == nullptr) return;
  while (!EFI_ERROR(GetNextCapsuleHob(&hob))) {
    CapsuleHob capsule;
    __builtin_memcpy(&capsule, hob, sizeof capsule.Type + sizeof capsule.Length);
    if (capsule.Length < sizeof capsule) continue;
    __builtin_memcpy(&capsule, hob, sizeof capsule);
    if (capsule.Length64 == 0 || capsule.Length64 > ~UINTN{0}) continue;
    // Capsule memory is identity-mapped while boot services run.
    const ByteSpan block(reinterpret_cast<const UINT8*>(static_cast<UINTN>(capsule.BaseAddress)),
                         static_cast<UINTN>(capsule.Length64));
    if (const std::optional<ByteSpan> found = ImageInCapsuleBlock(block, capsuleGuid)) {
      *image = found->data();
      *length = found->size();
      return;
    }
  }
}

#include "board/image_package.h"

#include <span>

#include "platform/board/image_package.h"
#include "platform/services.h"

namespace {

// Held as char: the compiler gives an embedded file's first byte the type
// char, which a byte above 127 does not fit as uint8_t.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wc23-extensions"
constexpr char kArrowCursor[] = {
#embed NORV_ARROW_CURSOR_FILE
};
constexpr char kHandCursor[] = {
#embed NORV_HAND_CURSOR_FILE
};
#pragma clang diagnostic pop

struct PackImage {
  UINT16 id;
  std::span<const char> file;
};

constexpr PackImage kBuiltInImages[] = {
    {kImagePackArrowCursor, kArrowCursor},
    {kImagePackHandCursor, kHandCursor},
};

bool IsBuiltIn(const EFI_GUID* pack) { return pack != nullptr && *pack == IMAGE_PACKAGE_BUILT_IN_PACK_GUID; }

// The pictures are part of the board's image: loading and unloading the
// pack only say whether it is known.
EFI_STATUS EFIAPI LoadPack(const EFI_GUID* pack) { return IsBuiltIn(pack) ? EFI_SUCCESS : EFI_NOT_FOUND; }

EFI_STATUS EFIAPI UnloadPack(const EFI_GUID* pack) { return IsBuiltIn(pack) ? EFI_SUCCESS : EFI_NOT_FOUND; }

EFI_STATUS EFIAPI GetImage(const EFI_GUID* pack, UINT16 id, void** data, UINTN* size) {
  if (data == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  if (!IsBuiltIn(pack)) return EFI_NOT_FOUND;
  for (const PackImage& image : kBuiltInImages) {
    if (image.id != id) continue;
    *data = const_cast<char*>(image.file.data());
    *size = image.file.size();
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

// The built-in pack has no indexed sets.
EFI_STATUS EFIAPI GetIndexedImage(const EFI_GUID* pack, UINT16, UINT32, INT32, void** data, UINTN* size) {
  if (data == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  return EFI_NOT_FOUND;
}

constinit IMAGE_PACKAGE_PROTOCOL imagePackage = {
    .LoadPack = LoadPack,
    .Reserved = {},
    .GetImage = GetImage,
    .UnloadPack = UnloadPack,
    .GetIndexedImage = GetIndexedImage,
};

}  // namespace

EFI_STATUS InstallImagePackage() {
  EFI_HANDLE handle = nullptr;
  return BootServices().InstallProtocolInterface(&handle, &IMAGE_PACKAGE_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &imagePackage);
}

// The board's image-package protocol: the pictures of image packs known by
// GUID (the pointer cursors among them), handed out as picture files. Its
// data stays the protocol's. Only the two members that setup calls are
// declared; the rest keep their places.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID IMAGE_PACKAGE_PROTOCOL_GUID = {
    0xDE97C321, 0x8C29, 0x4AA7, {0x85, 0x43, 0x18, 0xF4, 0xC3, 0x94, 0x9A, 0x18}};

// The set that the indexed member reads from.
inline constexpr UINT32 kImagePackIndexedSet = 28;

struct IMAGE_PACKAGE_PROTOCOL {
  void* Reserved[17];
  EFI_STATUS(EFIAPI* GetImage)(const EFI_GUID* pack, UINT16 id, void** data, UINTN* size);
  void* Reserved2;
  EFI_STATUS(EFIAPI* GetIndexedImage)(const EFI_GUID* pack, UINT16 id, UINT32 set, INT32 index, void** data,
                                      UINTN* size);
};
static_assert(offsetof(IMAGE_PACKAGE_PROTOCOL, GetImage) == 136);
static_assert(offsetof(IMAGE_PACKAGE_PROTOCOL, GetIndexedImage) == 152);

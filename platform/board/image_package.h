// The board's image-package protocol: the pictures of image packs known by
// GUID (the pointer cursors among them), handed out as picture files. Its
// data stays the protocol's. Only the members that setup calls are
// declared; the rest keep their places.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID IMAGE_PACKAGE_PROTOCOL_GUID = {
    0xDE97C321, 0x8C29, 0x4AA7, {0x85, 0x43, 0x18, 0xF4, 0xC3, 0x94, 0x9A, 0x18}};

// The pack that setup loads for its session, and its two cursors.
inline constexpr EFI_GUID IMAGE_PACKAGE_BUILT_IN_PACK_GUID = {
    0xCC5840D2, 0xD8EA, 0x459E, {0xBA, 0xF4, 0x34, 0x9A, 0xC7, 0x10, 0xEB, 0xBE}};
inline constexpr UINT16 kImagePackArrowCursor = 2560;
inline constexpr UINT16 kImagePackHandCursor = 2561;

// The set that the indexed member reads from.
inline constexpr UINT32 kImagePackIndexedSet = 28;

struct IMAGE_PACKAGE_PROTOCOL {
  // Makes a pack's pictures available, before setup builds its screens.
  EFI_STATUS(EFIAPI* LoadPack)(const EFI_GUID* pack);
  void* Reserved[16];
  EFI_STATUS(EFIAPI* GetImage)(const EFI_GUID* pack, UINT16 id, void** data, UINTN* size);
  // Lets a pack's pictures go, after the session.
  EFI_STATUS(EFIAPI* UnloadPack)(const EFI_GUID* pack);
  EFI_STATUS(EFIAPI* GetIndexedImage)(const EFI_GUID* pack, UINT16 id, UINT32 set, INT32 index, void** data,
                                      UINTN* size);
};
static_assert(offsetof(IMAGE_PACKAGE_PROTOCOL, GetImage) == 136);
static_assert(offsetof(IMAGE_PACKAGE_PROTOCOL, UnloadPack) == 144);
static_assert(offsetof(IMAGE_PACKAGE_PROTOCOL, GetIndexedImage) == 152);

// Where an unattended update finds its image: a capsule that the earlier
// boot phase left in memory and described in a capsule hand-off block.
#pragma once

#include <optional>

#include "platform/bytes.h"

// The capsule GUID that wraps our update images, unless the variable
// "FwUpdCapGuid" of kUpdateCapsuleGuidVendor names another.
inline constexpr EFI_GUID kDefaultUpdateCapsuleGuid = {
    0x67F74BEE, 0xB161, 0x5B6B, {0x88, 0x58, 0x61, 0xC4, 0xC5, 0xA9, 0x82, 0x83}};
inline constexpr EFI_GUID kUpdateCapsuleGuidVendor = {
    0x8E99C26B, 0x2C18, 0x44CE, {0x9F, 0x89, 0x1D, 0x93, 0x48, 0x57, 0xCE, 0xA2}};
// Every firmware image of this board starts with this GUID; its own size is
// the u32 at kImageSizeOffset.
inline constexpr EFI_GUID kFirmwareImageGuid = {
    0x4A3CA68B, 0x7723, 0x48FB, {0x80, 0x3D, 0x57, 0x8C, 0xC1, 0xFE, 0xC4, 0x4D}};
inline constexpr UINTN kImageSizeOffset = 24;

// The image inside one capsule block: the block after the capsule header
// when it starts with `capsuleGuid`, else the block as it is. Nothing when
// the header does not fit, or the rest is not one of our images or is
// shorter than the image says it is.
std::optional<ByteSpan> ImageInCapsuleBlock(ByteSpan block, const EFI_GUID& capsuleGuid);

// The boot modes that open the update tool: flash an update capsule, or
// update after a failed boot (leaving the tool then resets).
inline constexpr UINT32 kBootModeFlashUpdate = 0x12;
inline constexpr UINT32 kBootModeRecovery = 0x20;
// The boot mode in the hand-off information, or nothing without a HOB list.
std::optional<UINT32> HandOffBootMode();

// Looks through the capsule hand-off blocks for an update image. Leaves both
// outputs untouched when none is found.
void FindUpdateCapsuleInHobs(const void** image, UINT64* length);

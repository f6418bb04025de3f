// Builds the sections of a firmware file as the firmware composer lays them
// out, for tests that put files into the fake firmware volume.
#pragma once

#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/firmware_volume2.h"

// A section's common header: a 24-bit size that includes the header, then the type.
struct EFI_COMMON_SECTION_HEADER {
  UINT8 Size[3];
  EFI_SECTION_TYPE Type;
};
static_assert(sizeof(EFI_COMMON_SECTION_HEADER) == 4);

inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FREEFORM = 0x02;
inline constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_DRIVER = 0x07;

// The whole section: common header, content, padding to the 4-byte
// alignment at which the next section starts.
std::vector<UINT8> SectionBytes(EFI_SECTION_TYPE type, ByteSpan content);

// What ReadSection returns for a freeform-subtype-GUID section: everything
// after the common header, so the subtype GUID comes first.
std::vector<UINT8> FreeformSectionContent(const EFI_GUID& subtype, ByteSpan payload);

class FakeFirmwareVolume;

// Adds a freeform-subtype-GUID section to a file of the fake volume,
// creating the file when it is not there yet.
void PutFreeformSection(FakeFirmwareVolume& volume, const EFI_GUID& file, const EFI_GUID& subtype, ByteSpan payload);

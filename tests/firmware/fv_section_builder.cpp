#include "tests/firmware/fv_section_builder.h"

#include "tests/firmware/firmware_volume.h"

namespace {
constexpr UINTN kSectionAlignment = 4;
}

std::vector<UINT8> SectionBytes(EFI_SECTION_TYPE type, ByteSpan content) {
  const UINTN size = sizeof(EFI_COMMON_SECTION_HEADER) + content.size();
  std::vector<UINT8> bytes = {static_cast<UINT8>(size), static_cast<UINT8>(size >> 8), static_cast<UINT8>(size >> 16),
                              type};
  bytes.insert(bytes.end(), content.begin(), content.end());
  bytes.resize((bytes.size() + kSectionAlignment - 1) / kSectionAlignment * kSectionAlignment, 0);
  return bytes;
}

std::vector<UINT8> FreeformSectionContent(const EFI_GUID& subtype, ByteSpan payload) {
  const auto* guid = reinterpret_cast<const UINT8*>(&subtype);
  std::vector<UINT8> content(guid, guid + sizeof(EFI_GUID));
  content.insert(content.end(), payload.begin(), payload.end());
  return content;
}

void PutFreeformSection(FakeFirmwareVolume& volume, const EFI_GUID& file, const EFI_GUID& subtype, ByteSpan payload) {
  if (!volume.HasFile(file)) volume.AddFile(file, EFI_FV_FILETYPE_FREEFORM);
  volume.AddSection(file, EFI_SECTION_FREEFORM_SUBTYPE_GUID, FreeformSectionContent(subtype, payload));
}

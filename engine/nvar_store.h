// The NVAR store: the format of the platform's defaults images. Records
// follow each other from the start of the area; a table of vendor GUIDs
// grows down from its end. A variable's latest value is found by following
// the link of its record through update records. Every read is bounded by
// the area, and a record that does not add up is unusable: skipped, or the
// end of the walk when its size cannot be stepped over.
#pragma once

#include <optional>
#include <string_view>

#include "platform/bytes.h"

inline constexpr UINT8 kNvarSignature[] = {'N', 'V', 'A', 'R'};
inline constexpr UINTN kNvarHeaderSize = 10;
inline constexpr UINT32 kNvarLastLink = 0xFFFFFF;
inline constexpr UINT16 kNvarErasedSize = 0xFFFF;

// Record attributes.
inline constexpr UINT8 kNvarValid = 0x80;
inline constexpr UINT8 kNvarExtendedHeader = 0x10;
inline constexpr UINT8 kNvarDataOnly = 0x08;
inline constexpr UINT8 kNvarGuidInRecord = 0x04;
inline constexpr UINT8 kNvarAsciiName = 0x02;
inline constexpr UINT8 kNvarErased = 0xFF;
// Extended attributes.
inline constexpr UINT8 kNvarChecksum = 0x01;

// Offsets count from the start of the area. A store whose first record is
// unusable and that holds no other is empty (end == 0).
struct NvarStoreDescriptor {
  ByteSpan Area;
  UINTN GuidTableEnd;
  UINTN End;
  UINTN FirstRecord;
  UINT8 Flag;    // not read by the lookups
  UINTN Offset;  // not read by the lookups
};

void InitNvarStore(NvarStoreDescriptor& store, UINTN firstRecordOffset, UINT8 flag);

bool IsNvarRecordUsable(UINTN record, const NvarStoreDescriptor& store);
std::optional<UINTN> FirstNvarRecord(const NvarStoreDescriptor& store);
std::optional<UINTN> NextNvarRecord(UINTN record, const NvarStoreDescriptor& store);
// The name's length in bytes with its NUL when the record holds this
// variable; an ASCII name matches the UCS-2 name of the same characters.
std::optional<UINTN> MatchNvarRecord(UINTN record, std::u16string_view name, const EFI_GUID& guid,
                                     const NvarStoreDescriptor& store);
struct NvarMatch {
  UINTN Record;
  UINTN NameLength;
};
std::optional<NvarMatch> FindNvarRecord(std::u16string_view name, const EFI_GUID& guid,
                                        const NvarStoreDescriptor& store);
// The data of the latest version of a found record.
std::optional<ByteSpan> GetNvarData(UINTN record, const NvarStoreDescriptor& store);

// EFI_INVALID_PARAMETER for a missing name, GUID or size, or no buffer
// with a size; EFI_NOT_FOUND; EFI_BUFFER_TOO_SMALL with the data size.
EFI_STATUS FindNvarVariable(const CHAR16* name, const EFI_GUID* guid, UINTN* size, void* buffer,
                            const NvarStoreDescriptor& store);

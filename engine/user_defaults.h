// The user-defaults image that cache entry 3 holds: a UINT32 record count,
// then per record the UINT32 variable index, UINT16 data size, the vendor
// GUID, an 80-byte UCS-2 name field and the data. The image comes from
// NVRAM, so every record is checked against what remains of it.
#pragma once

#include <optional>

#include "engine/ifr_records.h"
#include "platform/bytes.h"

struct UserDefaultsRecord {
  UINT32 VariableIndex;
  EFI_GUID Guid;
  ByteSpan NameField;  // kVariableNameChars UCS-2 characters
  ByteSpan Data;
};

// The next whole record, or nothing when the rest of the image cannot hold
// one; the reader then stays where it was.
std::optional<UserDefaultsRecord> ReadUserDefaultsRecord(ByteReader& reader);

// The record count of an image, never more than the image can hold.
UINT32 UserDefaultsRecordLimit(ByteReader& reader);
